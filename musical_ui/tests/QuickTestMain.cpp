#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_musical_uiPlugin)

class Setup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() { Q_INIT_RESOURCE(musical_ui_images); }
    // Qt 6.4 does not search the resources' QML folder by itself.
    void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath(QStringLiteral("qrc:/qt/qml")); }
};

QUICK_TEST_MAIN_WITH_SETUP(musical_ui, Setup)

#include "QuickTestMain.moc"
