/*
 * Checks how the web service address, time limits and credentials are read from two settings
 * files, and what happens when these are missing, out of range or readable by others. The tests
 * write the files into a temporary folder and then read them back in one of two ways. Read()
 * returns the values and is used wherever only parsing matters. Load() passes the address and
 * limits on to the networking client and keeps a copy that Get() returns.
 */
#include "musical_ui/WebServiceSettings.h"

#include "vell_networking/ServiceSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// GoogleTest builds a new fixture for each test, so each starts with an empty folder of its own.
class WebServiceSettingsTest : public ::testing::Test {
protected:
    // Replaces the file's whole content. The mode is set explicitly after writing, because the
    // mode of a newly created file depends on the process's umask. The default of 0600 is one that
    // the credentials check accepts.
    void Write(const char* name, const QByteArray& text, mode_t mode = 0600) const
    {
        const QString path = QDir(folder_.path()).filePath(QLatin1String(name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    }
    std::string Folder() const { return folder_.path().toStdString(); }

    QTemporaryDir folder_;
};

// Missing files are a normal case: nothing is printed, the address stays empty and the limits are
// 15 seconds for requests and 5 minutes for downloads.
TEST_F(WebServiceSettingsTest, WithoutFilesTheProgramIsOffline)
{
    testing::internal::CaptureStderr();
    const vell::WebServiceSettings settings = vell::WebServiceSettings::Read(Folder());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(settings.baseUrl, "");
    EXPECT_EQ(settings.requestTimeout.count(), 15000);
    EXPECT_EQ(settings.downloadTimeout.count(), 300000);
    EXPECT_EQ(settings.credentials.credential, "");
    EXPECT_EQ(settings.credentials.editorCode, "");
}

// Both ends, 1 and 3600000, are valid. A value outside them is not moved to the nearest end but
// replaced by the default, and so is text that is not a plain whole number, such as "1.5" or
// "1e3".
TEST_F(WebServiceSettingsTest, TimeLimitsOutsideOneMillisecondToOneHourTakeTheirDefaults)
{
    const struct {
        const char* text;
        long long expected;
    } rows[] = {
        {"1", 1},       {"3600000", 3600000}, {"2500", 2500}, {"0", 15000},   {"3600001", 15000},
        {"-5", 15000},  {"1.5", 15000},       {"1e3", 15000}, {"abc", 15000}, {"", 15000},
        {"99999999999999999999", 15000},
    };
    for (const auto& row : rows) {
        Write("general_settings.vell",
              QByteArray("[WebService]\nrequestTimeoutMs=") + row.text + "\ndownloadTimeoutMs=" + row.text + "\n");
        const vell::WebServiceSettings settings = vell::WebServiceSettings::Read(Folder());
        EXPECT_EQ(settings.requestTimeout.count(), row.expected) << row.text;
        // Both limits are given the same text but have different defaults. An expected 15000 marks
        // a rejected value, which for downloads means 300000, so no row may use 15000 as a valid
        // input.
        EXPECT_EQ(settings.downloadTimeout.count(), row.expected == 15000 ? 300000 : row.expected) << row.text;
    }
}

TEST_F(WebServiceSettingsTest, LoadHandsTheAddressAndLimitsToTheClientAndKeepsTheCredentials)
{
    Write("general_settings.vell",
          "[Show]\nfolder=/x\n[WebService]\nbaseUrl=http://127.0.0.1:9/api\nrequestTimeoutMs=700\n"
          "downloadTimeoutMs=900\n");
    Write("web_credentials.vell", "[WebService]\ncredential=c-1\neditorCode=ed 1\n");
    vell::WebServiceSettings::Load(Folder());

    // The client's settings are checked for address and limits, while the credentials are looked
    // up in the copy from Get().
    const vell::networking::ServiceSettings service = vell::networking::GetServiceSettings();
    EXPECT_EQ(service.baseUrl, "http://127.0.0.1:9/api");
    EXPECT_EQ(service.requestTimeout.count(), 700);
    EXPECT_EQ(service.downloadTimeout.count(), 900);
    const vell::WebServiceSettings kept = vell::WebServiceSettings::Get();
    EXPECT_EQ(kept.baseUrl, "http://127.0.0.1:9/api");
    EXPECT_EQ(kept.credentials.credential, "c-1");
    EXPECT_EQ(kept.credentials.editorCode, "ed 1");
}

TEST_F(WebServiceSettingsTest, ACredentialsFileOthersMayReadIsIgnored)
{
    // Each mode gives the group or others at least one permission. Execute permission alone (0601,
    // 0610) is enough for the file to be ignored.
    for (const mode_t mode : {0644, 0640, 0604, 0601, 0610}) {
        Write("web_credentials.vell", "[WebService]\ncredential=c-1\neditorCode=ed 1\n", mode);
        testing::internal::CaptureStderr();
        const vell::WebServiceSettings settings = vell::WebServiceSettings::Read(Folder());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, "Ignoring " + QDir(folder_.path()).filePath("web_credentials.vell").toStdString() +
                           ": it must be readable by its owner only (chmod 600).\n")
            << std::oct << mode;
        EXPECT_EQ(settings.credentials.credential, "");
        EXPECT_EQ(settings.credentials.editorCode, "");
        // The message names the file but must not reveal what is in it.
        EXPECT_EQ(err.find("c-1"), std::string::npos);
    }
    // Read-only for the owner is accepted as well. This comes last because an ordinary user could
    // not open the file for writing again.
    Write("web_credentials.vell", "[WebService]\ncredential=c-1\n", 0400);
    EXPECT_EQ(vell::WebServiceSettings::Read(Folder()).credentials.credential, "c-1");
}

} // namespace
