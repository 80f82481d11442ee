/*
 * Checks how OscSettings is saved and read as a JSON file, how it travels in a QVariant, and which
 * port numbers NarrowListenPort takes. The fixture gives each test a temporary folder and diverts
 * Qt's messages into a list, so that warnings can be compared like any other result. Text written
 * directly to standard error is captured apart from them, because the reader uses both ways: a
 * file that does not open gives a Qt warning, a port out of range a line on standard error.
 */
#include "vell_osc/NarrowListenPort.h"
#include "vell_osc/OscSettings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMetaType>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Global because a Qt message handler is a plain function and cannot carry an object of the test.
std::vector<std::string> warnings;

// Messages of other types are dropped while this handler is installed.
void KeepWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        warnings.push_back(message.toStdString());
}

// ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper, not the
// calling test. The destructor of QFile closes the file, so the bytes are written on return.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The placeholder keeps a file that does not open distinct from an empty one in a failed
// comparison.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// googletest makes a new fixture for each test, so the handler is exchanged and restored around
// each one. The list is global and has to be cleared by hand.
class OscSettingsTest : public testing::Test {
protected:
    OscSettingsTest() { previous_ = qInstallMessageHandler(KeepWarning); }
    ~OscSettingsTest() override
    {
        qInstallMessageHandler(previous_);
        warnings.clear();
    }

    std::string Path(const char* name = "osc_settings.vell") const { return folder_.filePath(name).toStdString(); }

    QTemporaryDir folder_;
    QtMessageHandler previous_;
};

} // namespace

TEST_F(OscSettingsTest, SavingWritesTheThreeMembersIndented)
{
    // Neither folder of this path exists yet, so saving must create both.
    const std::string path = folder_.filePath(QStringLiteral("not/yet/osc_settings.vell")).toStdString();
    vell::osc::OscSettings().Save(path);
    // This pins the defaults as well as the layout: members in alphabetical order, four spaces of
    // indentation and a final newline.
    EXPECT_EQ(ReadFile(QString::fromStdString(path)).toStdString(),
              "{\n    \"oscEnabled\": true,\n    \"oscListenPort\": 55037,\n    \"version\": \"1.0\"\n}\n");

    vell::osc::OscSettings(false, 9000).Save(path);
    // Starts from the defaults, true and 55037, so the values checked below can only come from the
    // file.
    vell::osc::OscSettings read;
    read.Read(path);
    EXPECT_FALSE(read.oscEnabled);
    EXPECT_EQ(read.oscListenPort, 9000);
}

TEST_F(OscSettingsTest, ReadsVersionOneZeroAndKeepsAPortOutOfRange)
{
    const char* keeping = "OSC settings: listen port %s is outside 1-65535; keeping 55037.\n";
    const auto line = [keeping](const char* port) { return QString::asprintf(keeping, port).toStdString(); };
    // Markers and not contents: the loop compares them by address, so a row must name the variable
    // and not repeat its text.
    const char* const directory = "(a folder)";
    const char* const missing = "(none)";
    // A file of another version, or one that is no JSON object, changes nothing and says nothing.
    // In version 1.0 an absent or non-boolean oscEnabled reads as false, and a port that is
    // absent, a string or a fraction reads as 0, which is out of range. A refused port does not
    // hold back the other member: the row with 70000 still turns oscEnabled off.
    const struct {
        const char* contents;
        bool enabled;
        int port;
        std::string error;
        // Null means that no Qt warning is expected.
        const char* warning;
    } rows[] = {
        {missing, true, 55037, "", "Failed to open osc settings file."},
        {R"({"version": "1.0", "oscEnabled": false, "oscListenPort": 9000})", false, 9000, "", nullptr},
        {R"({"version": "1.0", "oscEnabled": true, "oscListenPort": 65535})", true, 65535, "", nullptr},
        {R"({"version": "1.0", "oscEnabled": true, "oscListenPort": 1})", true, 1, "", nullptr},
        {R"({"version": "1.1", "oscEnabled": false, "oscListenPort": 9000})", true, 55037, "", nullptr},
        {R"({"version": 1, "oscEnabled": false, "oscListenPort": 9000})", true, 55037, "", nullptr},
        {R"({"version": "1.0"})", false, 55037, line("0"), nullptr},
        {R"({"version": "1.0", "oscEnabled": "yes", "oscListenPort": 70000})", false, 55037, line("70000"), nullptr},
        {R"({"version": "1.0", "oscEnabled": true, "oscListenPort": 0})", true, 55037, line("0"), nullptr},
        {R"({"version": "1.0", "oscEnabled": true, "oscListenPort": -1})", true, 55037, line("-1"), nullptr},
        {R"({"version": "1.0", "oscEnabled": true, "oscListenPort": 9000.5})", true, 55037, line("0"), nullptr},
        {R"({"version": "1.0", "oscEnabled": true, "oscListenPort": "9000"})", true, 55037, line("0"), nullptr},
        {"not JSON", true, 55037, "", nullptr},
        {"[1, 2]", true, 55037, "", nullptr},
        {directory, true, 55037, "", "Failed to open osc settings file."},
    };
    int n = 0;
    for (const auto& row : rows) {
        // Each row has a path of its own, so the row without a file really finds none.
        const QString path = folder_.filePath(QStringLiteral("settings-%1.vell").arg(++n));
        if (row.contents == directory)
            ASSERT_TRUE(QDir().mkpath(path));
        else if (row.contents != missing)
            WriteFile(path, row.contents);
        // Removes what earlier rows left, since the check below compares the whole list.
        warnings.clear();

        vell::osc::OscSettings settings;
        testing::internal::CaptureStderr();
        settings.Read(path.toStdString());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), row.error) << row.contents;
        EXPECT_EQ(settings.oscEnabled, row.enabled) << row.contents;
        EXPECT_EQ(settings.oscListenPort, row.port) << row.contents;
        EXPECT_EQ(warnings, row.warning ? std::vector<std::string>{row.warning} : std::vector<std::string>{})
            << row.contents;
    }
}

// A settings file that cannot be written is an error the caller shows; the folder in
// its place stays as it was and no temporary file is left.
TEST_F(OscSettingsTest, SavingWhereAFolderStandsThrowsNamingThePath)
{
    const std::string path = Path();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path)));
    // The file inside makes the folder non-empty, and shows afterwards whether its contents were
    // touched.
    WriteFile(QString::fromStdString(path) + QStringLiteral("/inside"), "kept");
    try {
        vell::osc::OscSettings().Save(path);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    // Hidden entries are listed too, so a temporary file with a leading dot would also be noticed.
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("osc_settings.vell")});
    EXPECT_EQ(QDir(QString::fromStdString(path)).entryList(QDir::Files), QStringList{QStringLiteral("inside")});
    EXPECT_EQ(ReadFile(QString::fromStdString(path) + QStringLiteral("/inside")), QByteArray("kept"));
}

TEST_F(OscSettingsTest, TravelsAsAMetaType)
{
    // fromName finds a type by its registered name, and this test does not register it itself.
    EXPECT_TRUE(QMetaType::fromName("vell::osc::OscSettings").isValid());
    const QVariant value = QVariant::fromValue(vell::osc::OscSettings(false, 9001));
    EXPECT_EQ(value.value<vell::osc::OscSettings>().oscListenPort, 9001);
}

// Settings set by other means than the file (the OSC window) reach the server through
// this check: narrowed to 16 bits, such a port would bind another one.
TEST(NarrowListenPort, TakesOnlyTheUdpPortRange)
{
    EXPECT_EQ(vell::osc::NarrowListenPort(1), 1);
    EXPECT_EQ(vell::osc::NarrowListenPort(55037), 55037);
    EXPECT_EQ(vell::osc::NarrowListenPort(65535), 65535);
    // Cut to 16 bits, 65536 would become 0 and 70000 would become 4464, so the message must name
    // the port as it was given.
    for (const int port : {0, -1, 65536, 70000}) {
        try {
            vell::osc::NarrowListenPort(port);
            // Records the failure and goes on with the next port, where FAIL would end the test.
            ADD_FAILURE() << port << " was taken";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "OSC listen port " + std::to_string(port) + " is outside 1-65535");
        }
    }
}
