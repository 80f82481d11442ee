/*
 * Checks that the QML module can be used from the program's resources alone. The two type tables
 * feed two tests: one compares the module's qmldir with the line expected for each type, the other
 * writes a small QML source around each type and creates it, treating an engine warning as a
 * failure. A last test loads the theme by its file URL without importing the module. The engines
 * search only Qt's own QML folder and the resources, so a copy of the module in the build folder
 * cannot stand in.
 */
#include <QColor>
#include <QFile>
#include <QLibraryInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QTest>

#include <iterator>
#include <memory>
#include <utility>

// Refers to the plugin by its class name so that the linker keeps it when it is linked statically.
Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)

namespace {

// The types whose files lie in the module's qml/ folder.
const char* const kTypes[] = {
    "AboutWindow",
    "AcknowledgementsWindow",
    "BarAndBeatPanel",
    "BasicBevel",
    "BoxShadow",
    "BubbleButton",
    "BubbleButtonBar",
    "CustomBevel",
    "CustomCheckbox",
    "CustomComboBox",
    "CustomContextMenu",
    "CustomScrollBar",
    "CustomSpinBox",
    "CustomTabBar",
    "CustomTabButton",
    "CustomTextInput",
    "CustomTwoColumnListView",
    "EditTool",
    "EventIdLabel",
    "FlatButton",
    "FlatDialogWindow",
    "FlatInputWindow",
    "FlatProgressBar",
    "FocusHighlight",
    "GraphicButton",
    "HeaderLabelDrag",
    "MessageBox",
    "ModeTabButton",
    "RecessedBevel",
    "RecessedSpinBox",
    "RecessedTextInput",
    "SfxManagerTool",
    "SfxPlayButton",
    "StandaloneSfxTool",
    "StandardEditButtons",
    "TabButton",
    "VellCustomDial",
    "VellCustomMenu",
    "VellCustomMenuSeparator",
    "VellCustomSlider",
    "VellCustomVolumeSlider",
    "VellMenuItem",
    "VellTheme",
    "VellToolTip",
    "VolumeIndicatorSegmented",
    "WaitIndicator",
};

// The types whose files lie in a folder below qml/, with that folder.
const std::pair<const char*, const char*> kFolderTypes[] = {
    {"ActiveAudioDelegate", "atoms"},
    {"ActiveAudioList", "molecules"},
    {"DirectoryInputControl", "molecules"},
    {"FileDisplay", "molecules"},
    {"FileInputControl", "molecules"},
    {"PackageControl", "molecules"},
    {"RecessedTextArea", "molecules"},
    {"TextInputControl", "molecules"},
    {"SfxPropertyTool", "organisms"},
};

// What a type needs to be created outside the place its users give it.
QByteArray RequiredBindings(const char* type)
{
    // A row of the active audio list gets its model entry from the list.
    return qstrcmp(type, "ActiveAudioDelegate") == 0 ? QByteArray("model: ({})") : QByteArray();
}

// A file that ends in a newline gives an empty last entry. A file that cannot be opened gives an
// empty list, which the size check in qmldirDescribesTheModule catches.
QStringList ReadLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n');
}

// An engine that can find the module only in the resources: Qt's own QML folder
// for QtQuick and its controls, and the resources' QML root.
std::unique_ptr<QQmlEngine> ResourceOnlyEngine()
{
    auto engine = std::make_unique<QQmlEngine>();
    // Replaces the default list rather than adding to it: the default includes the application's
    // own folder, where a build may place the module's files.
    engine->setImportPathList({QLibraryInfo::path(QLibraryInfo::QmlImportsPath), QStringLiteral("qrc:/qt/qml")});
    return engine;
}

} // namespace

class ModuleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(musical_ui_images); }

    void qmldirDescribesTheModule()
    {
        const QStringList lines = ReadLines(QStringLiteral(":/qt/qml/com/marrowlane/vell_ui/qmldir"));
        const QStringList head = {
            "module com.marrowlane.vell_ui",
            "linktarget vell_uiplugin",
            "optional plugin vell_uiplugin",
            "classname com_marrowlane_vell_uiPlugin",
            "typeinfo vell_ui.qmltypes",
            "prefer :/qt/qml/com/marrowlane/vell_ui/",
        };
        QVERIFY(lines.size() > head.size());
        QCOMPARE(lines.mid(0, head.size()), head);
        for (const char* type : kTypes) {
            // FlatButton gives "FlatButton 1.0 qml/FlatButton.qml"; both %1 marks are replaced by
            // the one arg call.
            const QString line = QStringLiteral("%1 1.0 qml/%1.qml").arg(QLatin1String(type));
            QVERIFY2(lines.contains(line), qPrintable(line));
        }
        for (const auto& [type, folder] : kFolderTypes) {
            // ActiveAudioDelegate in atoms gives "ActiveAudioDelegate 1.0
            // qml/atoms/ActiveAudioDelegate.qml".
            const QString line =
                QStringLiteral("%1 1.0 qml/%2/%1.qml").arg(QLatin1String(type), QLatin1String(folder));
            QVERIFY2(lines.contains(line), qPrintable(line));
        }
    }

    void everyTypeCreatesFromTheResources()
    {
        auto engine = ResourceOnlyEngine();
        for (const QString& path : engine->importPathList())
            QVERIFY2(!path.startsWith(QStringLiteral(VELL_BUILD_DIR)), qPrintable(path));
        // Errors in bindings do not make create() fail; the engine only reports them through this
        // signal, so they are gathered here and judged at the end.
        QList<QQmlError> warnings;
        connect(engine.get(), &QQmlEngine::warnings, this,
                [&warnings](const QList<QQmlError>& list) { warnings += list; });

        QList<const char*> types(std::begin(kTypes), std::end(kTypes));
        for (const auto& folderType : kFolderTypes)
            types.append(folderType.first);
        // For ActiveAudioDelegate the required binding yields ActiveAudioDelegate { model: ({}) },
        // whose parentheses make the braces an empty object instead of a code block. The other
        // types get an empty body.
        for (const char* type : types) {
            // The placing file supplies what some types read from it: theme, statusLabel.
            const QByteArray source = QByteArray("import QtQuick\nimport com.marrowlane.vell_ui\n"
                                                 "Rectangle { width: 200; height: 100; color: '#202020'\n"
                                                 "  VellTheme { id: theme }\n  Text { id: statusLabel }\n  ") +
                                      type + " { " + RequiredBindings(type) + " }\n}\n";
            QQmlComponent component(engine.get());
            // Nothing is read from this URL; it gives the source a place outside the module and
            // puts the type's name into error messages.
            component.setData(source, QUrl(QStringLiteral("file:///placing/%1.qml").arg(type)));
            std::unique_ptr<QObject> object(component.create());
            QVERIFY2(object, qPrintable(type + QStringLiteral(": ") + component.errorString()));
        }
        // Printed before the check, so one failing run shows the whole list.
        for (const auto& warning : warnings)
            qWarning() << warning.toString();
        QVERIFY(warnings.isEmpty());
    }

    void themeCreatesFromItsUrl()
    {
        auto engine = ResourceOnlyEngine();
        QQmlComponent component(engine.get(), QUrl(QStringLiteral("qrc:/qt/qml/com/marrowlane/vell_ui/qml/VellTheme.qml")));
        std::unique_ptr<QObject> theme(component.create());
        QVERIFY2(theme, qPrintable(component.errorString()));
        QCOMPARE(theme->property("default_bg_color").value<QColor>(), QColor("#202020"));
    }
};

QTEST_MAIN(ModuleTest)
#include "ModuleTest.moc"
