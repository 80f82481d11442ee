/*
 * Checks that the QML module is built into the test program and can be used from its resources
 * alone. Two tests read the module's description and the acknowledgements text directly through
 * resource paths. The third goes through the QML engine, importing the module by name and creating
 * its main window without showing it.
 */
#include <QFile>
#include <QLibraryInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// Static QML plugins are linked in only if something refers to them, and these macros are that
// reference.
Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_tessaly2_uiPlugin)

class Tessaly2UiModuleTest : public QObject {
    Q_OBJECT

private slots:
    void qmldirDescribesTheModule()
    {
        QFile file(QStringLiteral(":/qt/qml/com/marrowlane/tessaly2_ui/qmldir"));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        const QStringList expected = {
            "module com.marrowlane.tessaly2_ui",
            "linktarget tessaly2_uiplugin",
            "optional plugin tessaly2_uiplugin",
            "classname com_marrowlane_tessaly2_uiPlugin",
            "typeinfo tessaly2_ui.qmltypes",
            "prefer :/qt/qml/com/marrowlane/tessaly2_ui/",
        };
        // The first six lines must match exactly and in order, while the type entry checked next
        // may stand anywhere. A shorter file gives a shorter list and fails the comparison.
        QCOMPARE(lines.mid(0, expected.size()), expected);
        QVERIFY(lines.contains("TessalyMain 1.0 qml/TessalyMain.qml"));
    }

    void acknowledgementsAreInTheResources()
    {
        QFile file(QStringLiteral(":/qt/qml/com/marrowlane/tessaly2_ui/resources/text/acknowledgements.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(file.readAll());
        // The names are plain C strings so that QVERIFY2 can print the missing one as its message.
        for (const char* component : {"Qt 6", "libarchive", "zlib", "libvorbis", "RapidJSON", "Rubber Band",
                                      "FluidSynth", "ALSA", "General MIDI SoundFont"})
            QVERIFY2(text.contains(QLatin1String(component)), component);
    }

    void mainWindowTypeCreatesFromTheResources()
    {
        QQmlEngine engine;
        // Replaces the default import paths, leaving Qt's own modules and the resources, so a copy
        // of the module elsewhere on disk cannot satisfy the import.
        engine.setImportPathList({QLibraryInfo::path(QLibraryInfo::QmlImportsPath), QStringLiteral("qrc:/qt/qml")});
        QQmlComponent component(&engine);
        // The source is the text given here. The URL is only its base address, and no such file
        // has to exist.
        component.setData("import com.marrowlane.tessaly2_ui\nTessalyMain {}\n",
                          QUrl(QStringLiteral("file:///placing/Main.qml")));
        // create() returns null on an error, which the next check reports. The window is declared
        // after the engine and the component, so it is destroyed before them.
        std::unique_ptr<QObject> window(component.create());
        QVERIFY2(window, qPrintable(component.errorString()));
        QVERIFY(qobject_cast<QQuickWindow*>(window.get()));
        QVERIFY(!window->property("visible").toBool());
    }
};

// Creating a window needs a GUI application, which this macro sets up.
QTEST_MAIN(Tessaly2UiModuleTest)
#include "Tessaly2UiModuleTest.moc"
