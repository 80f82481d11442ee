// The OSC window over the network model and the patch file it exports, on a copy of the
// demo show (songs "1", "2", "10") opened by the headless player.
#include "DemoShowCopy.h"
#include "StreamCapture.h"

#include "controllers/osc/OscManagerController.h"
#include "controllers/osc/OscManagerQml.h"
#include "controllers/report/QLabFileWriter.h"

#include "harness/HeadlessInterface.h"
#include "vell_core/Editor.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using vell::qt::OscManagerController;
namespace names = vell::qt::osc_manager;

namespace {

// A show without songs, as far as the patch file can tell.
class SonglessInterface : public HeadlessInterface {
public:
    using HeadlessInterface::HeadlessInterface;
    SongNames GetSongNamesBySongNumber() override { return {}; }
};

// A file that can't be opened reads as an empty array, so a comparison with expected bytes fails
// instead of stopping the test.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The keys of every object in the file, in the order the bytes give them.
void CollectKeyOrders(const QByteArray& bytes, std::vector<QStringList>& orders)
{
    // Each object's members start on lines indented one level deeper than its brace.
    std::vector<std::pair<int, QStringList>> open;
    for (const QByteArray& rawLine : bytes.split('\n')) {
        // The bytes are scanned as text because a QJsonObject sorts its keys itself, so the parsed
        // document could not tell in which order they were written.
        const QString line = QString::fromUtf8(rawLine);
        // The indent is what trimming removes: `    "a": 1,` has 11 characters, 7 after trimming,
        // so its indent is 4. A blank at the end of a line would be counted too.
        const int indent = static_cast<int>(line.size() - line.trimmed().size());
        const QString text = line.trimmed();
        // A line ending in a brace opens an object, either bare as an array element or after a
        // key, as in `"x": {`.
        if (text.endsWith(QLatin1Char('{'))) {
            // A key in front of the brace belongs to the enclosing object. It has to be stored
            // before the push below, since afterwards back() is the new object.
            if (!open.empty() && text.startsWith(QLatin1Char('"')))
                open.back().second << text.section(QLatin1Char('"'), 1, 1);
            open.push_back({indent, {}});
            continue;
        }
        // A closing brace, with or without a comma after it, finishes the innermost open object.
        // Inner objects therefore land in the result before the ones around them.
        if (text.startsWith(QLatin1Char('}'))) {
            orders.push_back(open.back().second);
            open.pop_back();
            continue;
        }
        // An object whose brace line is indented by 8 takes its members from lines indented by 12.
        // Deeper lines belong to something nested, and the test for the quote, colon and blank
        // keeps plain strings out.
        if (!open.empty() && indent == open.back().first + 4 && text.startsWith(QLatin1Char('"')) &&
            text.contains(QLatin1String("\": ")))
            open.back().second << text.section(QLatin1Char('"'), 1, 1);
    }
}

} // namespace

// The QML engine, the player and its two networks are shared by the tests, while each test opens a
// controller of its own. A test acts as the user would, by setting window properties and invoking
// the window's signals by name, then looks at the model, the controller's signals or the exported
// file. Nothing here may change the player's networks, because later tests compare against
// networks_.
class OscManagerTest : public QObject {
    Q_OBJECT

    QQmlApplicationEngine engine_;
    QTemporaryDir settings_;
    std::unique_ptr<DemoShowCopy> show_;
    std::shared_ptr<HeadlessInterface> player_;
    // One destination for each transport: the first leaves the argument out and is listed as UDP,
    // the second asks for TCP. The order matters, as the tests address the rows by index.
    const std::vector<CL::NetworkPath> networks_{
        CL::NetworkPath("NETWORK0", "Desk A", "127.0.0.1", 8001),
        CL::NetworkPath("lx", "Lighting", "127.0.0.2", 53000, CL::NetworkPath::kTcp),
    };

    // The player may be null, which gives a window with an empty destination list and an export
    // without data. The controller uses engine_, so it must be gone before the fixture is; the
    // tests hold it in a local variable.
    std::unique_ptr<OscManagerController> Open(std::shared_ptr<Interface> player, int port = 55037)
    {
        auto controller = std::make_unique<OscManagerController>(&engine_, vell::osc::OscSettings(true, port),
                                                                 std::move(player), nullptr);
        // The tests for okay compare the visible property afterwards, which says something only if
        // the window was shown first.
        controller->SetVisible(true);
        return controller;
    }
    static QObject* Window(const OscManagerController& controller) { return controller.GetQmlObject(); }
    static QStringList Rows(const OscManagerController& controller)
    {
        QStringList rows;
        for (int row = 0; row < controller.Model().rowCount(); ++row) {
            const auto item = controller.Model().ItemAt(row);
            rows << item->first() + QStringLiteral(" / ") + item->second();
        }
        return rows;
    }
    // Runs the writer into memory, without the window and without a file on disk.
    static QString Written(const vell::QLabFileWriter& writer)
    {
        std::ostringstream out;
        writer.Write(out);
        return QString::fromStdString(out.str());
    }
    // The window's export takes the folder as a URL with the file scheme; a plain path is refused,
    // as the failed export test shows.
    QString FolderUrl(const QTemporaryDir& folder) const { return QUrl::fromLocalFile(folder.path()).toString(); }

private slots:
    void initTestCase()
    {
        // The engine looks for the QML modules in the program's resources, so this has to come
        // before the first window is opened.
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        show_ = std::make_unique<DemoShowCopy>();
        player_ = std::make_shared<HeadlessInterface>(show_->Folder().toStdString(), settings_.path().toStdString());
        // The networks go into the change log before a window exists; the rows expected from
        // Open(player_) rely on it.
        player_->GetChangeLogEditor()->UpdateNetworks(networks_);
    }
    // Lets go of the player here, before the destructors of the fixture delete the folders it was
    // opened on.
    void cleanupTestCase() { player_.reset(); }

    // The names are plain strings looked up at run time. Reading an unknown property just gives an
    // invalid value, and setting one creates a dynamic property, so a renamed QML member would
    // otherwise go unnoticed.
    void everyNameExists()
    {
        const auto controller = Open(player_);
        const QMetaObject* meta = Window(*controller)->metaObject();
        for (const char* name : names::kProperties)
            QVERIFY2(meta->indexOfProperty(name) >= 0, name);
        // indexOfSignal finds a signature only in its normalized form, without superfluous blanks.
        for (const char* name : names::kSignals)
            QVERIFY2(meta->indexOfSignal(QMetaObject::normalizedSignature(name)) >= 0, name);
        QCOMPARE(Window(*controller)->property("title").toString(), QStringLiteral("OSC Manager"));
        QCOMPARE(Window(*controller)->property("width").toInt(), 550);
    }

    void theWindowShowsTheSettingsAndTheDestinations()
    {
        const auto controller = Open(player_);
        QCOMPARE(Rows(*controller), QStringList({QStringLiteral("Desk A / 127.0.0.1:8001, UDP"),
                                                 QStringLiteral("Lighting / 127.0.0.2:53000, TCP")}));
        // The window keeps both settings as text: the port given to Open comes back as "55037" and
        // the enabled flag as "1".
        QCOMPARE(Window(*controller)->property(names::kOscListenPortString).toString(), QStringLiteral("55037"));
        QCOMPARE(Window(*controller)->property(names::kOscEnabled).toString(), QStringLiteral("1"));
    }

    // Without a player the list starts empty, so the first two destinations become NETWORK0 and
    // NETWORK1.
    void newDestinationsTakeTheFirstFreeId()
    {
        const auto controller = Open(nullptr);
        QObject* window = Window(*controller);
        for (int i = 0; i < 2; ++i)
            QVERIFY(QMetaObject::invokeMethod(window, "createNetwork", Q_ARG(QString, "127.0.0.1"), Q_ARG(int, 8000),
                                              Q_ARG(QString, "udp"), Q_ARG(QString, "New Network Destination")));
        QCOMPARE(controller->Model().dataStr(0, "networkId").toString(), QStringLiteral("NETWORK0"));
        QCOMPARE(controller->Model().dataStr(1, "networkId").toString(), QStringLiteral("NETWORK1"));
        // With NETWORK0 removed, NETWORK1 moves up to row 0. The next destination goes to row 1
        // and gets NETWORK2: the id that was given up is not handed out again.
        QVERIFY(controller->Model().removeRows(0, 1));
        QVERIFY(QMetaObject::invokeMethod(window, "createNetwork", Q_ARG(QString, "127.0.0.1"), Q_ARG(int, 8000),
                                          Q_ARG(QString, "udp"), Q_ARG(QString, "Third")));
        QCOMPARE(controller->Model().dataStr(1, "networkId").toString(), QStringLiteral("NETWORK2"));
        QCOMPARE(Rows(*controller).last(), QStringLiteral("Third / 127.0.0.1:8000, UDP"));
    }

    void anEditChangesItsRowOnce()
    {
        const auto controller = Open(player_);
        // The spy is created after Open, so signals sent while the list was filled are not
        // counted.
        QSignalSpy changed(&controller->Model(), &QAbstractItemModel::dataChanged);
        QVERIFY(QMetaObject::invokeMethod(Window(*controller), "editNetwork", Q_ARG(int, 1),
                                          Q_ARG(QString, "127.0.0.2"), Q_ARG(int, 9000), Q_ARG(QString, "tcp"),
                                          Q_ARG(QString, "Desk"), Q_ARG(QString, "lx")));
        QCOMPARE(changed.count(), 1);
        // Both corners of the changed range are row 1, so the row above is not announced as
        // changed.
        QCOMPARE(changed[0][0].toModelIndex().row(), 1);
        QCOMPARE(changed[0][1].toModelIndex().row(), 1);
        QCOMPARE(Rows(*controller).last(), QStringLiteral("Desk / 127.0.0.2:9000, TCP"));
    }

    void okayHandsOverTheSettingsAndTheListThenHides()
    {
        const auto controller = Open(player_);
        QObject* window = Window(*controller);
        // The settings are typed as text; "9000" and "0" must arrive as the number 9000 and as
        // false.
        window->setProperty(names::kOscListenPortString, QStringLiteral("9000"));
        window->setProperty(names::kOscEnabled, QStringLiteral("0"));
        int updates = 0;
        vell::osc::OscSettings settings;
        CL::NetworkPathVectorT list;
        // The slot copies both arguments into locals, so that they can be compared after okay has
        // returned.
        connect(controller.get(), &OscManagerController::oscSettingsUpdated, this,
                [&](vell::osc::OscSettings s, CL::NetworkPathVectorT& n) {
                    ++updates;
                    settings = s;
                    list = n;
                });
        QVERIFY(QMetaObject::invokeMethod(window, "okay"));
        QCOMPARE(updates, 1);
        QCOMPARE(settings.oscEnabled, false);
        QCOMPARE(settings.oscListenPort, 9000);
        QVERIFY(list == networks_);
        QCOMPARE(list[1].Transport(), CL::NetworkPath::kTcp);
        QCOMPARE(window->property(names::kVisible).toBool(), false);
    }

    // Qt Test calls this first and then runs the test of the same name once for each row.
    void aListenPortOutsideTheRangeIsRefused_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("accepted");
        // "0" and "70000" lie just outside or far outside 1 to 65535. "+80" and " 80" are refused
        // although 80 is in range, so nothing but bare digits is accepted.
        for (const char* text : {"abc", "", "0", "70000", "12a", "-1", "+80", " 80"})
            QTest::newRow(text) << QString::fromLatin1(text) << false;
        QTest::newRow("9000") << QStringLiteral("9000") << true;
        // The highest port still allowed.
        QTest::newRow("65535") << QStringLiteral("65535") << true;
    }
    void aListenPortOutsideTheRangeIsRefused()
    {
        QFETCH(QString, port);
        QFETCH(bool, accepted);
        const auto controller = Open(player_);
        QObject* window = Window(*controller);
        window->setProperty(names::kOscListenPortString, port);
        int updates = 0;
        connect(controller.get(), &OscManagerController::oscSettingsUpdated, this,
                [&updates](vell::osc::OscSettings, CL::NetworkPathVectorT&) { ++updates; });
        QStringList errors;
        // The signal carries the message first and the title second; the slot joins them the other
        // way round.
        connect(controller.get(), &OscManagerController::error, this,
                [&errors](std::string message, std::string title) {
                    errors << QString::fromStdString(title + ": " + message);
                });
        QVERIFY(QMetaObject::invokeMethod(window, "okay"));
        if (accepted) {
            QCOMPARE(updates, 1);
            QVERIFY(errors.isEmpty());
            return;
        }
        // A refused port sends no update, reports one error and leaves the window open with the
        // typed text still to be corrected.
        QCOMPARE(updates, 0);
        QCOMPARE(errors, QStringList(QStringLiteral(
                             "Invalid OSC Settings: The OSC listening port must be a whole number from 1 to 65535.")));
        QCOMPARE(window->property(names::kVisible).toBool(), true);
    }

    void cancelLeavesTheChangeLogAlone()
    {
        auto controller = Open(player_);
        int updates = 0;
        connect(controller.get(), &OscManagerController::oscSettingsUpdated, this,
                [&updates](vell::osc::OscSettings, CL::NetworkPathVectorT&) { ++updates; });
        // A row is taken out first, so that there is an edit for cancel to throw away.
        QVERIFY(controller->Model().removeRows(0, 1));
        QObject* cancel = Window(*controller)->findChild<QObject*>(QStringLiteral("oscCancelButton"));
        QVERIFY(cancel);
        QVERIFY(QMetaObject::invokeMethod(cancel, "clicked"));
        // The window is not necessarily gone when the click returns, so this runs the event loop
        // until it is. From here on neither the window nor its button may be used.
        QTRY_VERIFY(!controller->GetQmlObject());
        QCOMPARE(updates, 0);
        QVERIFY(player_->GetNetworks() == networks_);
    }

    void thePatchFileEqualsTheGoldenFile()
    {
        QTemporaryDir folder;
        const auto controller = Open(player_);
        QVERIFY(QMetaObject::invokeMethod(Window(*controller), "exportQLab", Q_ARG(QString, FolderUrl(folder))));
        const QByteArray written = ReadFile(folder.filePath(QStringLiteral("qlab_network_patch_definition.qlabnetwork")));
        // The golden path is relative, so the test has to run in the directory that holds the
        // golden folder. The comparison is by bytes, so line ends and key order count.
        QCOMPARE(written, ReadFile(QStringLiteral("golden/qlab_network_patch_definition.qlabnetwork")));

        // Exporting again replaces the file with the same bytes.
        QVERIFY(QMetaObject::invokeMethod(Window(*controller), "exportQLab", Q_ARG(QString, FolderUrl(folder))));
        // Hidden files are counted as well, so a temporary file left beside the export would show
        // up.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
        QCOMPARE(ReadFile(folder.filePath(QStringLiteral("qlab_network_patch_definition.qlabnetwork"))), written);
    }

    void thePatchFileHasTheShapeOfItsTables()
    {
        const QByteArray bytes = Written(vell::QLabFileWriter(player_)).toUtf8();
        const QJsonObject root = QJsonDocument::fromJson(bytes).object();
        QCOMPARE(root["identifier"].toString(),
                 QStringLiteral("com.marrowlane.qlab_network_patch_definition.qlabnetwork"));
        QCOMPARE(root["network"].toArray()[0].toObject()["defaultPort"].toInt(), 55036);
        QVERIFY(!bytes.contains('\r'));

        std::vector<QStringList> orders;
        CollectKeyOrders(bytes, orders);
        // If the scan found no objects, the loop below would check nothing and still pass; this
        // bound prevents that.
        QVERIFY(orders.size() > 20);
        for (const QStringList& keys : orders) {
            QStringList sorted = keys;
            sorted.sort();
            QCOMPARE(keys, sorted);
        }

        // Every parameter object, in document order, P1 to P16.
        QList<QJsonObject> parameters;
        QJsonObject c10;
        // Takes an object's own parameters before it descends into its conditions, which gives
        // document order. It is a std::function because a lambda can't call itself by name.
        std::function<void(const QJsonObject&)> walk = [&](const QJsonObject& object) {
            for (const auto& parameter : object["parameters"].toArray())
                parameters << parameter.toObject();
            for (const auto& condition : object["conditions"].toArray()) {
                if (condition.toObject()["predicate"].toString() == QStringLiteral("action == 'pause'"))
                    c10 = condition.toObject();
                walk(condition.toObject());
            }
        };
        walk(root);
        QCOMPARE(parameters.size(), 16);
        QStringList withWidth;
        QStringList withoutName;
        for (int i = 0; i < parameters.size(); ++i) {
            // Index 0 is P1, so parameters[3] further down is P4.
            const QString number = QStringLiteral("P%1").arg(i + 1);
            if (parameters[i].contains("width"))
                withWidth << number;
            if (!parameters[i].contains("displayName"))
                withoutName << number;
        }
        QCOMPARE(withWidth, QStringList({"P1", "P4", "P5", "P9", "P11", "P16"}));
        QCOMPARE(withoutName, QStringList({"P1"}));
        // The pause condition has no parameters key at all, not an empty array.
        QCOMPARE(c10.keys(), QStringList({"predicate", "template"}));
        QCOMPARE(parameters[3]["defaultValue"].toString(), QStringLiteral("1"));

        const auto songless =
            std::make_shared<SonglessInterface>(show_->Folder().toStdString(), settings_.path().toStdString());
        const QJsonObject empty = QJsonDocument::fromJson(Written(vell::QLabFileWriter(songless)).toUtf8()).object();
        const QJsonObject play = empty["conditions"].toArray()[0].toObject()["conditions"].toArray()[0].toObject();
        // toString gives an empty string for an absent value too, so the default may be empty or
        // left out.
        QCOMPARE(play["parameters"].toArray()[0].toObject()["defaultValue"].toString(), QString());
    }

    void aFailedExportIsReportedAndKeepsTheOldFile()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("qlab_network_patch_definition.qlabnetwork"));
        {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old bytes");
        }
        QTemporaryDir blocked;
        // A directory occupies the name of the patch file, so the export can't put its file there.
        QVERIFY(QDir(blocked.path()).mkdir(QStringLiteral("qlab_network_patch_definition.qlabnetwork")));

        // The expected text is compared as a prefix, since the last case leaves the rest of the
        // message open.
        struct Case {
            std::shared_ptr<Interface> player;
            QString folder;
            std::string expected; // the start of the line
        } cases[] = {
            {nullptr, FolderUrl(folder), "Error exporting qlab: QLab File Writer has no data to write.\n"},
            {player_, QStringLiteral("exports/qlab"),
             "Error exporting qlab: The export folder is not a local folder: exports/qlab\n"},
            {player_, FolderUrl(blocked), "Error exporting qlab: "},
        };
        for (const Case& c : cases) {
            const auto controller = Open(c.player);
            // Capturing starts after Open, so the text holds what the export itself reports.
            Capture errors(std::cerr);
            QVERIFY(QMetaObject::invokeMethod(Window(*controller), "exportQLab", Q_ARG(QString, c.folder)));
            const std::string text = errors.Text();
            // rfind with position 0 tries the match at the start alone, which makes it a test for
            // the prefix.
            QVERIFY2(text.rfind(c.expected, 0) == 0, text.c_str());
            QCOMPARE(std::count(text.begin(), text.end(), '\n'), 1);
        }
        // The first case pointed at this folder, and its failure must not have touched the file
        // already there.
        QCOMPARE(ReadFile(file), QByteArray("old bytes"));
        QVERIFY(QFileInfo(QDir(blocked.path()).filePath(QStringLiteral("qlab_network_patch_definition.qlabnetwork")))
                    .isDir());
    }
};

// The class is declared in a .cpp file, so the generated moc code is included below; without it
// the Q_OBJECT class would not link.
QTEST_MAIN(OscManagerTest)
#include "OscManagerTest.moc"
