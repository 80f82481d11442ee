// A show-control desk (liblo) drives the main window over UDP, with the OSC
// test product and this product's real player interface on a copy of the demo show; and
// the shipped product, whose OSC is off, opens no port.
#include "OscTestProduct.h"

#include "CapturedStream.h"
#include "DemoShowCopy.h"
#include "FreeUdpPort.h"
#include "LibloDesk.h"
#include "OscSettingsFile.h"
#include "QuickItems.h"

#include "controllers/main/MusicalMainController.h"
#include "controllers/main/MusicalMainQml.h"

#include <QColor>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_tessaly2_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_musical_uiPlugin)

using osc_test::CapturedStream;
using vell::qt::MusicalMainController;
namespace window = vell::qt::musical_main;

namespace {

bool OscSend(uint16_t port, const QString& address)
{
    return osc_test::LibloSend(port, address.toStdString());
}

// The title alone could match another window, so the okCheckboxString property is also required,
// which marks the notice dialogs. Hidden dialogs don't count.
std::vector<QWindow*> DialogsTitled(const QString& title)
{
    std::vector<QWindow*> dialogs;
    for (QWindow* dialog : QGuiApplication::topLevelWindows())
        if (dialog->isVisible() && dialog->property("okCheckboxString").isValid() &&
            dialog->property("title").toString() == title)
            dialogs.push_back(dialog);
    return dialogs;
}

// The colours an item's "color" took, in order, by name.
class ColourLog : public QObject {
    Q_OBJECT

public:
    // Connects by name because the colour belongs to a QML item. Every change is kept, so a short
    // flash is recorded even if it ends before the test looks.
    explicit ColourLog(QQuickItem* item) : item_(item) { connect(item, SIGNAL(colorChanged()), this, SLOT(Record())); }

    QStringList names;

private slots:
    void Record() { names << item_->property("color").value<QColor>().name(); }

private:
    QQuickItem* item_;
};

} // namespace

// Each test makes a product and passes it to Open(), which builds the main window's controller on
// the demo copy; cleanup() takes the controller down again. What differs between tests is the
// product and who holds the port.
class OscInputTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dataHome_;
    QQmlApplicationEngine engine_;
    std::unique_ptr<DemoShowCopy> show_;
    std::unique_ptr<MusicalMainController> controller_;
    uint16_t port_ = 0;

    // The place where the program looks for its settings under XDG_DATA_HOME, which init() points
    // at dataHome_.
    QString DataFolder() const { return QDir(dataHome_->path()).filePath(QStringLiteral("tessaly")); }

    void Open(vell::PlayerFactory& product)
    {
        controller_ = std::make_unique<MusicalMainController>(&engine_, &product, show_->Folder());
    }

    // The notice is looked up inside the status banner, which the main window exposes as a
    // property; Open() must have run.
    QQuickItem* OscNotice() const
    {
        auto* banner = controller_->GetQmlObject()->property(window::kStatusBannerControl).value<QQuickItem*>();
        return FindItem(banner, QStringLiteral("oscNotice"));
    }

private slots:
    void initTestCase() { engine_.addImportPath(QStringLiteral("qrc:/qt/qml")); }

    // A fresh data folder whose settings file names a free port, and a fresh show.
    void init()
    {
        dataHome_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", dataHome_->path().toUtf8());
        // A free port for each test keeps the tests clear of the default port and of one another.
        // It is written to the settings before a controller exists, because the port is read while
        // the controller is built.
        port_ = osc_test::FreeUdpPort();
        WriteOscSettings(DataFolder(), true, port_);
        show_ = std::make_unique<DemoShowCopy>();
    }

    void cleanup()
    {
        controller_.reset();
        // Objects given to deleteLater are removed now, before the show folder goes and the next
        // test opens a new window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        show_.reset();
    }

    void theDeskPlaysStopsAndChangesSongs()
    {
        OscTestProduct product;
        {
            // The capture lives only in this block, so standard output is normal again for the
            // rest of the test.
            const CapturedStream output(std::cout);
            Open(product);
            QVERIFY2(QString::fromStdString(output.Text()).contains(QStringLiteral("****Opening port %1\n").arg(port_)),
                     output.Text().c_str());
        }
        Interface& player = *product.last;
        QQuickItem* notice = OscNotice();
        QVERIFY(notice);
        // The resting colour is taken from the item before any message arrives, and is what the
        // notice must return to.
        const QString unlit = notice->property("color").value<QColor>().name();
        const ColourLog colours(notice);

        QVERIFY(OscSend(port_, QStringLiteral("/vell/play")));
        QTRY_VERIFY_WITH_TIMEOUT(player.GetIsPlaying(), 5000);
        // The notice must have lit up first, in the colour that marks an incoming message.
        QCOMPARE(colours.names.front(), QColor(QStringLiteral("lawngreen")).name());
        // Waits for the notice to go dark again. The whole list is compared, so one message must
        // give exactly one flash: lit, then unlit.
        QTRY_COMPARE(colours.names, (QStringList{QColor(QStringLiteral("lawngreen")).name(), unlit}));

        QVERIFY(OscSend(port_, QStringLiteral("/vell/stop")));
        QTRY_VERIFY_WITH_TIMEOUT(player.GetIsStopped(), 5000);

        // The address itself carries the song number; one message both changes the song and starts
        // it.
        QVERIFY(OscSend(port_, QStringLiteral("/vell/song/2/play")));
        QTRY_VERIFY_WITH_TIMEOUT(player.GetIsPlaying(), 5000);
        QCOMPARE(QString::fromStdString(player.GetCurrentSongNumber()), QStringLiteral("2"));
    }

    // Another program holds the port: one error, and the window works on without OSC.
    void aPortInUseIsOneErrorAndTheWindowWorksOn()
    {
        // Takes the port unshared before the controller is built, so that its own attempt to bind
        // must fail.
        QUdpSocket holder;
        QVERIFY(holder.bind(QHostAddress::Any, port_, QAbstractSocket::DontShareAddress));
        OscTestProduct product;
        Open(product);
        const std::vector<QWindow*> errors = DialogsTitled(QStringLiteral("OSC Server Error"));
        // Exactly one dialog: the failure must not be reported again by a retry or a second
        // listener.
        QCOMPARE(int(errors.size()), 1);
        const QString text = errors.front()->property("text").toString();
        QVERIFY2(text.startsWith(QStringLiteral("Unable to bind to OSC server port %1: ").arg(port_)), qPrintable(text));

        // Starts playback through the window itself, as OSC is not available here.
        QVERIFY(QMetaObject::invokeMethod(controller_->GetQmlObject(), "play"));
        QTRY_VERIFY_WITH_TIMEOUT(product.last->GetIsPlaying(), 5000);
    }

    // The shipped product: OSC is off whatever the settings say.
    void theShippedProductOpensNoPort()
    {
        // init() has written settings that switch OSC on with a valid port, so only the product
        // can be what keeps it closed.
        ObservedProduct product;
        const CapturedStream output(std::cout);
        Open(product);
        QVERIFY2(!QString::fromStdString(output.Text()).contains(QLatin1String("****Opening port")),
                 output.Text().c_str());
        QUdpSocket other;
        // The counterpart of the test above: binding unshared succeeds only if nothing in the
        // program holds the port.
        QVERIFY(other.bind(QHostAddress::Any, port_, QAbstractSocket::DontShareAddress));
    }
};

QTEST_MAIN(OscInputTest)
#include "OscInputTest.moc"
