/*
 * Pins down how a drawing backend is picked for a machine, in three layers. The first two tests
 * are data-driven: each _data slot fills a table, and the slot of the same name runs once per row,
 * judging a renderer name or a device folder built for that row. The last test asks for the whole
 * decision, which depends on state of the process, namely the environment and Qt Quick's graphics
 * API. It therefore removes the variable it sets and compares the API with the value it began
 * with.
 */
#include "musical_ui/RendererChoice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QTest>

using vell::qt::RendererChoice;

class RendererChoiceTest : public QObject {
    Q_OBJECT

private slots:
    void softwareRasterizersAreKnownByTheirNames_data()
    {
        QTest::addColumn<QString>("renderer");
        QTest::addColumn<bool>("software");
        QTest::newRow("llvmpipe") << "llvmpipe (LLVM 15.0.6, 256 bits)" << true;
        QTest::newRow("softpipe") << "softpipe" << true;
        QTest::newRow("old Mesa") << "Mesa X11 Software Rasterizer" << true;
        QTest::newRow("Intel") << "Mesa Intel(R) UHD Graphics 620 (KBL GT2)" << false;
        // This name contains LLVM just as the llvmpipe one does, so that word alone must not
        // decide. Mesa is no proof either: the Intel row has it too.
        QTest::newRow("AMD") << "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)" << false;
        QTest::newRow("NVIDIA") << "NVIDIA GeForce GTX 1650/PCIe/SSE2" << false;
        QTest::newRow("virtual GPU") << "virgl (Intel(R) UHD Graphics 620)" << false;
    }

    void softwareRasterizersAreKnownByTheirNames()
    {
        QFETCH(QString, renderer);
        QFETCH(bool, software);
        QCOMPARE(RendererChoice::IsSoftwareRasterizer(renderer), software);
    }

    void graphicsDevicesAreFoundInTheDeviceFolder_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("found");
        QTest::newRow("none") << QStringList{"null", "snd/seq"} << false;
        // The file makes the dri folder exist without any device node in it.
        QTest::newRow("an empty DRM folder") << QStringList{"dri/.keep"} << false;
        QTest::newRow("a render node") << QStringList{"dri/renderD128"} << true;
        QTest::newRow("a card node") << QStringList{"dri/card0"} << true;
        QTest::newRow("NVIDIA's device") << QStringList{"nvidia0", "nvidiactl"} << true;
        QTest::newRow("NVIDIA's control alone") << QStringList{"nvidiactl"} << false;
    }

    void graphicsDevicesAreFoundInTheDeviceFolder()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, found);
        QTemporaryDir devices;
        for (const QString& name : files) {
            // Opening a file for writing does not create its folder, so "snd/seq" needs "snd" made
            // first.
            QVERIFY(QDir(devices.path()).mkpath(QFileInfo(devices.filePath(name)).path()));
            QFile file(devices.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(RendererChoice::HasGraphicsDevice(devices.path()), found);
    }

    // Headless, and where the user chose, the default drawing stays as it is.
    void noScreenAndTheUsersChoiceLeaveTheDefault()
    {
        const QSGRendererInterface::GraphicsApi before = QQuickWindow::graphicsApi();
        QCOMPARE(RendererChoice::ChooseForThisMachine(), QStringLiteral("no screen"));
        qputenv("QSG_RHI_BACKEND", "opengl");
        // There is still no screen here, so the user's choice must be looked at before the screen
        // is.
        QCOMPARE(RendererChoice::ChooseForThisMachine(), QStringLiteral("chosen by the user"));
        qunsetenv("QSG_RHI_BACKEND");
        QCOMPARE(QQuickWindow::graphicsApi(), before);
    }
};

QTEST_MAIN(RendererChoiceTest)
#include "RendererChoiceTest.moc"
