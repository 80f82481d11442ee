/*
 * Runs AppSettings against real INI files in a temporary data folder and checks both the values it
 * returns and the bytes it leaves on disk. The fixture prepares the folder and path, Open builds a
 * store on that path, and WriteFile and ReadFile go round the store to plant or inspect the raw
 * text. Most cases close one store and open another, so that a value has to survive through the
 * file. Cases that expect messages swap the buffer of std::cerr and must put it back before an
 * assertion can leave the function.
 */
#include "qt_base/AppSettings.h"

#include "vell_paths/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>

namespace {

// The settings file of a test, in a temporary per-user data folder.
class AppSettingsTest : public ::testing::Test {
protected:
    // A fatal assertion here keeps the test body from running, so no test works on a path that was
    // not prepared.
    void SetUp() override
    {
        ASSERT_TRUE(dataHome_.isValid());
        // The variable has to be set before UserDataBasePath is asked for the folder. The final 1
        // overwrites the value left by the previous test, whose temporary folder is gone.
        ASSERT_EQ(setenv("XDG_DATA_HOME", dataHome_.path().toUtf8().constData(), 1), 0);
        const QString folder = vell::paths::UserDataBasePath() + "/tessaly";
        ASSERT_TRUE(QDir().mkpath(folder));
        path_ = folder + "/general_settings.vell";
    }

    std::unique_ptr<vell::AppSettings> Open(const QString& path) const
    {
        return std::make_unique<vell::AppSettings>(std::make_unique<QSettings>(path, QSettings::IniFormat));
    }
    std::unique_ptr<vell::AppSettings> Open() const { return Open(path_); }

    // Opening with WriteOnly truncates, so the new text replaces the whole file. The ASSERT leaves
    // only this helper, not the test that called it.
    void WriteFile(const QByteArray& text) const
    {
        QFile file(path_);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // A file that cannot be opened reads as empty, so a missing file shows up as a failed text
    // comparison in the caller.
    QByteArray ReadFile() const
    {
        QFile file(path_);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dataHome_;
    QString path_;
};

TEST_F(AppSettingsTest, NothingIsCreatedUntilSaveWhichWritesTheFourKeys)
{
    {
        auto settings = Open();
        EXPECT_TRUE(settings->Load());
        EXPECT_EQ(settings->GetDefaultVolume(), 1.0);
        EXPECT_EQ(settings->GetClickVolumeLinear(), 1.0);
        EXPECT_TRUE(settings->GetDefaultOutputDeviceString().isEmpty());
    }
    // Checked after the scope has ended, so neither loading nor destroying an unchanged store may
    // create the file.
    EXPECT_FALSE(QFileInfo::exists(path_));

    {
        auto settings = Open();
        settings->SetDefaultVolume(0.5);
        settings->SetClickVolumeLinear(0.25);
        settings->SetDefaultOutputDeviceString("hw:CARD=Stage,DEV=0");
        EXPECT_FALSE(QFileInfo::exists(path_)); // setters do not save
        EXPECT_TRUE(settings->Save());
        EXPECT_TRUE(QFileInfo::exists(path_)); // written through, not at destruction
    }
    const QByteArray text = ReadFile();
    // Each key is looked for by itself, so their order does not matter here. The device is
    // expected in quotes because QSettings quotes INI strings that contain '=' or ','.
    for (const char* key : {"defaultVolume=0.5", "defaultOutputDeviceString=\"hw:CARD=Stage,DEV=0\"",
                            "clickVolumeLinear=0.25", "currentMidiSourceName="})
        EXPECT_TRUE(text.contains(key)) << key << "\n" << text.constData();

    auto reloaded = Open();
    reloaded->Load();
    EXPECT_EQ(reloaded->GetDefaultVolume(), 0.5);
    EXPECT_EQ(reloaded->GetClickVolumeLinear(), 0.25);
    EXPECT_EQ(reloaded->GetDefaultOutputDeviceString(), QString("hw:CARD=Stage,DEV=0"));
}

TEST_F(AppSettingsTest, ShowDialogFlagsPersistUnderDialogs)
{
    {
        auto settings = Open();
        EXPECT_TRUE(settings->GetShowDialog("never"));
        // There is no Save in this test: the flags have to reach the file through SetShowDialog
        // alone.
        settings->SetShowDialog("k", false);
        settings->SetShowDialog("shown", true);
    }
    const QByteArray text = ReadFile();
    // QSettings writes keys in sorted order, so "k" comes directly after the group header and
    // before "shown".
    EXPECT_TRUE(text.contains("[Dialogs]\nk=false\n")) << text.constData();

    auto reopened = Open();
    EXPECT_FALSE(reopened->GetShowDialog("k"));
    EXPECT_TRUE(reopened->GetShowDialog("shown"));
    EXPECT_TRUE(reopened->GetShowDialog("never"));
}

TEST_F(AppSettingsTest, StoredTextsConvertAsTheUserExpects)
{
    // The Dialogs values are plain texts, which QVariant turns into bool: empty, "0" and "false"
    // in any case are false, and any other text is true. Hence "FALSE" hides its dialog while
    // "maybe" shows it.
    WriteFile("[General]\ndefaultVolume=abc\nclickVolumeLinear=oops\ncurrentMidiSourceName=Pedal Board\n"
              "[Dialogs]\nzero=0\nempty=\nupper=FALSE\nyes=1\nword=maybe\n");
    auto settings = Open();
    settings->Load();
    // Not a number: the default, never a muted output.
    EXPECT_EQ(settings->GetDefaultVolume(), 1.0);
    EXPECT_EQ(settings->GetClickVolumeLinear(), 1.0);
    struct Row {
        const char* dialog;
        bool show;
    } rows[] = {{"zero", false}, {"empty", false}, {"upper", false}, {"yes", true}, {"word", true}};
    for (const auto& row : rows)
        EXPECT_EQ(settings->GetShowDialog(row.dialog), row.show) << row.dialog;
}

TEST_F(AppSettingsTest, SaveAfterLoadKeepsTheMidiSourceAndForeignGroups)
{
    WriteFile("[General]\ndefaultVolume=0.75\ncurrentMidiSourceName=Pedal Board\n\n"
              "[Show]\nfolder=shows/Demo Show\n");
    {
        auto settings = Open();
        settings->Load();
        EXPECT_TRUE(settings->Save());
    }
    // Read with a plain QSettings because AppSettings has no getter for the MIDI source and does
    // not expose other groups. Keys of [General] are addressed without a group prefix.
    QSettings check(path_, QSettings::IniFormat);
    EXPECT_EQ(check.value("defaultVolume").toDouble(), 0.75);
    EXPECT_EQ(check.value("currentMidiSourceName").toString(), QString("Pedal Board"));
    EXPECT_EQ(check.value("Show/folder").toString(), QString("shows/Demo Show"));
}

// A file that is no settings file is moved aside whole, read as absent, and never written
// back; the save after it succeeds and writes a clean file.
TEST_F(AppSettingsTest, AJunkFileIsSetAsideAndTheSaveAfterItSucceeds)
{
    QByteArray random(4096, '\0');
    // A fixed seed gives the same bytes on every run. The unsigned arithmetic wraps at 32 bits and
    // the top eight bits are taken: the first state is 67 * 1664525 + 1013904223 = 1125427398,
    // which gives the byte 67.
    quint32 state = 67;
    for (char& byte : random) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    struct Row {
        const char* name;
        QByteArray bytes;
        qint64 size;
    } rows[] = {{"random bytes", random, 4096},
                {"NULs", QByteArray(4096, '\0'), 4096},
                {"100 MiB of NULs", QByteArray(), qint64{100} * 1024 * 1024},
                {"text that is no INI", QByteArray("hello\nno settings here\n"), 24}};
    const QString aside = path_ + ".bad";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this the second row would find ".bad" taken, and its file would go to ".bad.2"
        // instead of the name checked below.
        QFile::remove(aside);
        WriteFile(row.bytes);
        // Sparse: a huge file without the disk space.
        ASSERT_TRUE(QFile(path_).resize(row.size));
        std::ostringstream err;
        auto* old = std::cerr.rdbuf(err.rdbuf());
        auto settings = Open();
        EXPECT_TRUE(settings->Load());
        settings->SetClickVolumeLinear(0.25);
        const bool saved = settings->Save();
        // The store is destroyed while std::cerr is still captured, so output from its destructor
        // would count too, and the file is in its final state when it is read below.
        settings.reset();
        // Restored before the assertions: a failing ASSERT returns at once and would leave
        // std::cerr pointing at the destroyed stream.
        std::cerr.rdbuf(old);

        EXPECT_EQ(QFileInfo(aside).size(), row.size);
        QFile kept(aside);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // Only the bytes written by hand are compared; what resize added is covered by the size
        // check. For the 100 MiB row this avoids reading the whole file.
        EXPECT_EQ(kept.read(row.bytes.size()), row.bytes);
        // The full text is compared, so a second message, for instance from Save, would fail the
        // test.
        EXPECT_EQ(err.str(), "The general settings file \"" + path_.toStdString() +
                                 "\" could not be read; it was moved to \"" + aside.toStdString() +
                                 "\" and the defaults are used.\n");
        EXPECT_TRUE(saved);
        // The complete file, with keys in sorted order: the one value set after loading, and
        // defaults for the rest, with the volume 1.0 written as 1. Nothing of the junk may appear.
        EXPECT_EQ(ReadFile().toStdString(), "[General]\nclickVolumeLinear=0.25\ncurrentMidiSourceName=\n"
                                            "defaultOutputDeviceString=\ndefaultVolume=1\n");
    }
}

// Each start that finds junk moves it aside under a name of its own: what an earlier start
// moved aside is never replaced.
TEST_F(AppSettingsTest, JunkFoundAgainIsMovedAsideBesideTheEarlierJunk)
{
    // The first and last entries are both NULs but differ in length, 4096 against 100, so a mix-up
    // of the two files would be noticed.
    const QByteArray junk[] = {QByteArray(4096, '\0'), QByteArray("hello\nno settings here\n"), QByteArray(100, '\0')};
    const QString aside[] = {path_ + ".bad", path_ + ".bad.2", path_ + ".bad.3"};
    std::ostringstream err;
    auto* old = std::cerr.rdbuf(err.rdbuf());
    for (const QByteArray& bytes : junk) {
        WriteFile(bytes);
        vell::AppSettings::SetAsideIfUnreadable(path_);
    }
    std::cerr.rdbuf(old);
    for (int i = 0; i < 3; ++i) {
        QFile kept(aside[i]);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << aside[i].toStdString();
        EXPECT_EQ(kept.readAll(), junk[i]);
        EXPECT_NE(err.str().find("it was moved to \"" + aside[i].toStdString() + "\" and"), std::string::npos)
            << err.str();
    }
    // The last round moved its file away as well, and SetAsideIfUnreadable does not create a new
    // one.
    EXPECT_FALSE(QFileInfo::exists(path_));
}

TEST_F(AppSettingsTest, SaveIntoAFolderThatIsAFileFailsAndWritesNothing)
{
    // A regular file stands where the path needs a folder, so the system refuses with "Not a
    // directory" whatever rights the user running the test has.
    const QString blocker = dataHome_.path() + "/blocker";
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString path = blocker + "/general_settings.vell";
    std::ostringstream err;
    auto* old = std::cerr.rdbuf(err.rdbuf());
    auto settings = Open(path);
    const bool saved = settings->Save();
    // This writes through as well and fails the same way, so SaveError must still hold the same
    // text afterwards.
    settings->SetShowDialog("k", false);
    std::cerr.rdbuf(old);
    EXPECT_FALSE(saved);
    // The file and the system's reason, not QSettings' bare "access error".
    const std::string reason =
        "Could not write the general settings to \"" + path.toStdString() + "\": Not a directory";
    EXPECT_EQ(settings->SaveError(), reason);
    // Searched for rather than compared whole, since two writes failed while the output was
    // captured.
    EXPECT_NE(err.str().find(reason + "\n"), std::string::npos) << err.str();
    EXPECT_FALSE(QFileInfo(blocker).isDir());
    EXPECT_EQ(QFileInfo(blocker).size(), 0);
}

} // namespace
