#include <QColor>
#include <QFile>
#include <QFont>
#include <QLibraryInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QTest>

#include <iterator>
#include <memory>
#include <utility>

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
            const QString line = QStringLiteral("%1 1.0 qml/%1.qml").arg(QLatin1String(type));
            QVERIFY2(lines.contains(line), qPrintable(line));
        }
        for (const auto& [type, folder] : kFolderTypes) {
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
        QList<QQmlError> warnings;
        connect(engine.get(), &QQmlEngine::warnings, this,
                [&warnings](const QList<QQmlError>& list) { warnings += list; });

        QList<const char*> types(std::begin(kTypes), std::end(kTypes));
        for (const auto& folderType : kFolderTypes)
            types.append(folderType.first);
        for (const char* type : types) {
            // The placing file supplies what some types read from it: theme, statusLabel.
            const QByteArray source = QByteArray("import QtQuick\nimport com.marrowlane.vell_ui\n"
                                                 "Rectangle { width: 200; height: 100; color: '#202020'\n"
                                                 "  VellTheme { id: theme }\n  Text { id: statusLabel }\n  ") +
                                      type + " { " + RequiredBindings(type) + " }\n}\n";
            QQmlComponent component(engine.get());
            component.setData(source, QUrl(QStringLiteral("file:///placing/%1.qml").arg(type)));
            std::unique_ptr<QObject> object(component.create());
            QVERIFY2(object, qPrintable(type + QStringLiteral(": ") + component.errorString()));
        }
        for (const auto& warning : warnings)
            qWarning() << warning.toString();
        QVERIFY(warnings.isEmpty());
    }

    // The theme's forty values as its users read them by name from an instance made from its
    // file: each colour opaque with its written value, each font the application's family at
    // its pixel size and weight, and the bevel width.
    void themeHasItsFortyValues_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("expected");
        const std::pair<const char*, const char*> values[] = {
            {"default_text_color", "#a4a4a4"},
            {"dim_text_color", "#7e7e7e"},
            {"default_text_header_color", "#808080"},
            {"light_text_color", "#e8e8e8"},
            {"tab_selected_text_color", "#ffffff"},
            {"hyperlink_text_color", "#00a8e4"},
            {"default_font", "14 px"},
            {"small_font", "11 px"},
            {"heavy_label", "14 px bold"},
            {"default_mobile_font", "19 px"},
            {"heavy_mobile_font", "19 px bold"},
            {"mobile_label_font", "25 px"},
            {"default_bg_color", "#202020"},
            {"default_bg_color_popup", "#262626"},
            {"lighter_bg_color_popup", "#2e2e2e"},
            {"default_bg_unselected_color", "#191919"},
            {"default_bg_hover_color", "#2a2a2a"},
            {"light_background_color", "#1b1b1b"},
            {"dark_background_color", "#1b1b1b"},
            {"lighter_background_color", "#232323"},
            {"high_vis_popup_unselected", "#666666"},
            {"high_vis_popup_selected", "#7a7a7a"},
            {"high_vis_blue_background", "#00a8e4"},
            {"light_border_color", "#3c3c3c"},
            {"default_selected_color", "#363636"},
            {"default_selected_color_intense", "#0f4259"},
            {"default_selected_color_intense_opaque", "#26a5de"},
            {"bevel_dark_color", "#191919"},
            {"bevel_light_color", "#3c3c3c"},
            {"checkbox_color", "#1e7c46"},
            {"bevel_width", "1"},
            {"on_indicator_color", "#7cfc00"},
            {"off_indicator_color", "#696969"},
            {"flowControlDefaultColor", "#333333"},
            {"fermataColor", "#6e3493"},
            {"repeatColor", "#daa520"},
            {"vampColor", "#00bfff"},
            {"transposeColor", "#e9e900"},
            {"clickColor", "#00ab92"},
            {"caesuraColor", "#dc143c"},
        };
        QCOMPARE(std::size(values), size_t(40));
        for (const auto& [property, expected] : values)
            QTest::newRow(property) << property << expected;
    }
    void themeHasItsFortyValues()
    {
        QFETCH(QString, property);
        QFETCH(QString, expected);
        auto engine = ResourceOnlyEngine();
        QQmlComponent component(engine.get(), QUrl(QStringLiteral("qrc:/qt/qml/com/marrowlane/vell_ui/qml/VellTheme.qml")));
        std::unique_ptr<QObject> theme(component.create());
        QVERIFY2(theme, qPrintable(component.errorString()));
        const QVariant value = theme->property(property.toLatin1().constData());
        QString shown;
        switch (value.typeId()) {
        case QMetaType::QColor: {
            const QColor colour = value.value<QColor>();
            shown = colour.alpha() == 255 ? colour.name() : colour.name(QColor::HexArgb);
            break;
        }
        case QMetaType::QFont: {
            const QFont font = value.value<QFont>();
            QCOMPARE(font.family(), QFont().family());
            shown = QString::number(font.pixelSize()) + " px" + (font.bold() ? " bold" : "");
            break;
        }
        case QMetaType::Int:
            shown = QString::number(value.toInt());
            break;
        default:
            shown = QStringLiteral("a %1").arg(value.typeName());
        }
        QCOMPARE(shown, expected);
    }
};

QTEST_MAIN(ModuleTest)
#include "ModuleTest.moc"
