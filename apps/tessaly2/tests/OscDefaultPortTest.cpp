// Without an OSC settings file the OSC input listens on the default port, 55037, which
// no other test takes: this one runs alone.
#include "OscTestProduct.h"

#include "CapturedStream.h"
#include "DemoShowCopy.h"
#include "LibloDesk.h"

#include "controllers/main/MusicalMainController.h"

#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include <memory>

// The QML modules are linked in statically, so their plugins have to be imported by name before
// the engine can find them.
Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_tessaly2_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_musical_uiPlugin)

class OscDefaultPortTest : public QObject {
    Q_OBJECT

private slots:
    void withoutSettingsTheInputListensOn55037()
    {
        // A new, empty data folder, set before the controller is built, means no settings file is
        // found.
        QTemporaryDir dataHome;
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        DemoShowCopy show;
        OscTestProduct product;
        // The port is opened while the controller is being built, so the capture has to begin
        // earlier.
        osc_test::CapturedStream output(std::cout);
        auto controller = std::make_unique<vell::qt::MusicalMainController>(&engine, &product, show.Folder());
        QCOMPARE(QString::fromStdString(output.Text()), QStringLiteral("****Opening port 55037\n"));
        QCOMPARE(controller->GetOscSettings().oscListenPort, 55037);

        QUdpSocket other;
        // Asking for the port unshared fails only if somebody holds it, which here is the
        // controller's input.
        QVERIFY(!other.bind(QHostAddress::Any, 55037, QAbstractSocket::DontShareAddress));
        QVERIFY(osc_test::LibloSend(55037, "/vell/play"));
        QTRY_VERIFY_WITH_TIMEOUT(product.last->GetIsPlaying(), 5000);

        controller.reset();
        // Carries out pending deleteLater calls while the engine and the show still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QTEST_MAIN(OscDefaultPortTest)
#include "OscDefaultPortTest.moc"
