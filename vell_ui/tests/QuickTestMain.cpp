#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QTemporaryDir>
#include <QUrl>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)

class Setup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() { Q_INIT_RESOURCE(musical_ui_images); }
    // Qt 6.4 does not search the resources' QML folder by itself.
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->rootContext()->setContextProperty(QStringLiteral("songWithASpace"), SongWithASpace());
    }

private:
    // The file dialog takes only a file that exists; this one has a space in its name.
    QUrl SongWithASpace()
    {
        const QString path = folder_.filePath(QStringLiteral("My Song.wav"));
        QFile song(path);
        if (!song.exists() && !song.open(QIODevice::WriteOnly))
            qWarning() << "could not create" << path;
        return QUrl::fromLocalFile(path);
    }

    QTemporaryDir folder_;
};

QUICK_TEST_MAIN_WITH_SETUP(vell_ui, Setup)

#include "QuickTestMain.moc"
