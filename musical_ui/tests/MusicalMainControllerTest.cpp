/*
 * Drives the main controller with its real QML window and a recording player, and checks what
 * reaches the window, the player, the logs and the data folder. Each test prepares the show
 * folder, the settings file or the product's failure switches first and then calls Open, because
 * much of what is tested happens during opening. Dialogs are found by their titles, and those that
 * wait for the main window's first frame are looked for only after a frame has been drawn. Opening
 * the same harness again stands for the next start, with the show and data folders kept.
 */
#include "MainControllerHarness.h"
#include "StreamCapture.h"

#include "controllers/editing/EditController.h"
#include "controllers/main/ResponsiveMenuController.h"
#include "controllers/main/UnsavedCopies.h"
#include "vell_core/Cut.h"
#include "vell_core/Editor.h"
#include "vell_core/VELLVersion.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QQmlExtensionPlugin>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <iostream>

// A statically linked QML plugin has to be named in the program, or the linker may leave it out
// and the QML engine cannot load the module.
Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_musical_uiPlugin)

namespace {

constexpr char kRehearsalText[] =
    "Tessaly is for REHEARSAL PURPOSES ONLY. If you are using Pellmora for your performances, you will receive your "
    "access codes 30 days before your opening night. Edits made in Tessaly will transfer automatically to Pellmora.";

// An upper limit for slow machines only; the wait ends as soon as a frame arrives.
constexpr int kFramePatienceMs = 10000;

// Gives the first open dialog with this title, or null, so the result also serves as a yes or no.
// It does not show whether there are several; CountDialogsTitled does.
QWindow* DialogTitled(const QString& title)
{
    for (QWindow* dialog : MainControllerHarness::Dialogs())
        if (dialog->property("title").toString() == title)
            return dialog;
    return nullptr;
}

int CountDialogsTitled(const QString& title)
{
    int count = 0;
    for (QWindow* dialog : MainControllerHarness::Dialogs())
        count += dialog->property("title").toString() == title ? 1 : 0;
    return count;
}

// The main window has drawn its next frame (the first, after Open), and what waited for
// it has run.
bool NextFrameDrawn(QObject* window)
{
    // Null or an object that is no QQuickWindow counts as a failure and not as a frame drawn.
    auto* quickWindow = qobject_cast<QQuickWindow*>(window);
    if (!quickWindow)
        return false;
    // The spy hears only frames swapped from now on, so one drawn before the call does not satisfy
    // the wait. The wait runs the event loop, which lets the window draw.
    QSignalSpy frames(quickWindow, &QQuickWindow::frameSwapped);
    if (!frames.wait(kFramePatienceMs))
        return false;
    // Work that the frame has queued, such as making a notice, may still stand in the event queue
    // when the wait returns. Without this step a test could look for a dialog too early.
    QCoreApplication::processEvents();
    return true;
}

// Emits the button's clicked signal directly, so no mouse position or focus is involved. A failing
// QVERIFY leaves only this helper; the calling test goes on, though it is marked as failed.
void Click(QObject* button)
{
    QVERIFY(button);
    QVERIFY(QMetaObject::invokeMethod(button, "clicked"));
}

// The lines of a text file that hold the text.
int CountLines(const QString& path, const QString& text)
{
    // A file that cannot be opened counts as 0 lines, so a log that does not exist yet compares
    // like one without the message. A line holding the text twice counts once.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    int count = 0;
    for (const QByteArray& line : file.readAll().split('\n'))
        count += QString::fromUtf8(line).contains(text) ? 1 : 0;
    return count;
}

// Call this before Open when the start is to read the settings. The data folder may not exist by
// then, so it is made first, and an earlier settings file is overwritten.
void WriteGeneralSettings(const QString& dataFolder, const QByteArray& text)
{
    QDir().mkpath(dataFolder);
    QFile file(QDir(dataFolder).filePath("general_settings.vell"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// The copy of the edits that an end's outcome names, or "".
QString KeptCopy(const vell::qt::EndSaves& saves)
{
    // The group takes what stands between the quotes: an outcome with «kept as version 1.1 in
    // "a/b"» gives a/b. The version is fixed, so a copy kept under another number is not found and
    // gives "".
    const QRegularExpression kept(QStringLiteral("they were kept as version 1\\.1 in \"([^\"]+)\""));
    const QRegularExpressionMatch found = kept.match(QString::fromStdString(saves.outcome));
    return found.hasMatch() ? found.captured(1) : QString();
}

// The full text of the notice for one folder, the same on standard error and in the dialog.
QString KeptNotice(const QString& folder)
{
    return "Edits of an earlier run that could not be saved in the show folder are kept in \"" + folder + "\".";
}

// The lines of text that name kept copies.
QStringList KeptNotices(const std::string& text)
{
    // Only lines that begin with the notice's words are kept, so other output on standard error
    // does not disturb the comparison.
    return QString::fromStdString(text).split('\n').filter(QRegularExpression("^Edits of an earlier run"));
}

// A file that cannot be read gives an empty array, so check that the file exists before comparing
// contents.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each test has its own harness, so the order of the tests does not matter. Tests about a later
// start close or reopen the same harness, as only that keeps the folders the earlier run wrote to.
class MusicalMainControllerTest : public QObject {
    Q_OBJECT

private slots:
    // The second column is the name in the window title, the third the name in export files.
    // Slash, backslash and tab each become one underscore there, while the title keeps them; an
    // empty name is replaced in both places.
    void namesComeFromTheChangeLogAndAreSafeInFileNames_data()
    {
        QTest::addColumn<QString>("showName");
        QTest::addColumn<QString>("shownName");
        QTest::addColumn<QString>("fileNamePart");
        QTest::newRow("slash") << "A/B" << "A/B" << "A_B";
        QTest::newRow("backslash and tab") << "A\\B\tC" << "A\\B\tC" << "A_B_C";
        QTest::newRow("empty: the folder's name") << "" << "Demo Show" << "Demo Show";
    }
    void namesComeFromTheChangeLogAndAreSafeInFileNames()
    {
        QFETCH(QString, showName);
        QFETCH(QString, shownName);
        QFETCH(QString, fileNamePart);
        MainControllerHarness harness;
        // The change log has to be edited before Open, since the title and export name are taken
        // from it when the show loads.
        harness.show.EditChangeLog([&](QJsonObject& log) { log["showName"] = showName; });
        harness.Open();
        QCOMPARE(harness.Property("title").toString(), "Tessaly - " + shownName + " - Demo Theatre");
        QCOMPARE(harness.Property("exportBaseName").toString(),
                 "Export - " + QDate::currentDate().toString("yyyy-MM-dd") + " - " + fileNamePart +
                     " - Demo Theatre");
    }

    void withoutAlbumArtTheImageIsHidden()
    {
        MainControllerHarness harness;
        // Checking the removal also proves that the demo show comes with an image; otherwise the
        // test would pass without showing anything.
        QVERIFY(QFile::remove(harness.show.FilePath("AlbumArtwork.jpg")));
        harness.Open();
        QCOMPARE(harness.Property("albumArtImageUrl").toUrl(), QUrl());
        QCOMPARE(harness.Property("showAlbumArtImage").toBool(), false);
    }

    void generalSettingsReachThePlayerOnlyWhenStored_data()
    {
        // An empty byte array stands for no settings file at all, not for an empty one.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<int>("volumeCalls");
        QTest::newRow("no file") << QByteArray() << QStringList() << 0;
        QTest::newRow("stored") << QByteArray("[General]\ndefaultVolume=0.5\ndefaultOutputDeviceString=virtual\n")
                                << QStringList{"virtual"} << 1;
    }
    void generalSettingsReachThePlayerOnlyWhenStored()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, devices);
        QFETCH(int, volumeCalls);
        MainControllerHarness harness;
        if (!file.isEmpty())
            WriteGeneralSettings(harness.DataFolder(), file);
        harness.Open();
        QStringList applied;
        // The player made by the latest Open records each device and volume it is given, so a
        // default that is sent although nothing was stored would show up here as an extra entry.
        for (const std::string& device : harness.product.last->devices)
            applied << QString::fromStdString(device);
        QCOMPARE(applied, devices);
        QCOMPARE(int(harness.product.last->volumes.size()), volumeCalls);
        if (volumeCalls) {
            QCOMPARE(harness.product.last->volumes.front().first, 0.5);
            QCOMPARE(int(harness.product.last->volumes.front().second), 1);
        }
        // Opening the show must not write a settings file of its own: it exists afterwards only if
        // the test put it there.
        QCOMPARE(QFile::exists(QDir(harness.DataFolder()).filePath("general_settings.vell")), !file.isEmpty());
    }

    void aFailingOutputDeviceIsShownOnceAndTheWindowStillWorks()
    {
        MainControllerHarness harness;
        WriteGeneralSettings(harness.DataFolder(), "[General]\ndefaultOutputDeviceString=gone\n");
        // The device is applied while the show opens, so the switch has to be set before Open.
        harness.product.deviceFails = true;
        harness.Open();
        QCOMPARE(CountDialogsTitled("Error Setting Audio"), 1);
        QCOMPARE(DialogTitled("Error Setting Audio")->property("text").toString(), QString("no device"));
        // The failure must not hold up the rest of the start: after the first frame the welcome
        // notice is there as well.
        QVERIFY(NextFrameDrawn(harness.Window()));
        QVERIFY(DialogTitled("Welcome to Tessaly"));

        QVERIFY(QMetaObject::invokeMethod(harness.Window(), "play"));
        QVERIFY(harness.product.last->GetIsPlaying());

        // The next message replaces the error.
        harness.Controller().onInformation("Saved", "Information");
        // An object released with deleteLater lives until its delete event is handled. Handling
        // those events here removes the replaced dialog before the dialogs are counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(CountDialogsTitled("Error Setting Audio"), 0);
        QCOMPARE(CountDialogsTitled("Information"), 1);
    }

    // The score is read once per show, when the score tab first shows (the window's first
    // frame reads nothing of it): one line in the error log, however the songs change.
    void aDamagedScoreIsLoggedOnce()
    {
        MainControllerHarness harness;
        QFile score(harness.show.FilePath("Demo Show.score"));
        QVERIFY(score.open(QIODevice::ReadWrite));
        // Cutting the file to 600 bytes leaves the first 512-byte tar header whole and ends the
        // archive soon after it, which the reader reports as truncated.
        QVERIFY(score.resize(600));
        score.close();
        harness.Open();
        auto* view = harness.Property("scoreControl").value<QObject*>();
        QFile log(QDir(harness.DataFolder()).filePath("vell_pm_error_log.txt"));
        // Opens and closes the log on each call, so every call sees what has been written since
        // the last one. A missing log reads as empty text.
        const auto logText = [&log] {
            const QString text = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
            log.close();
            return text;
        };
        QCOMPARE(view->property("damage").toString(), QString());
        QVERIFY(!logText().contains("The score file is damaged"));
        // Selecting tab 1 reads the score at once, so the damage can be asked for on the next line
        // without running the event loop.
        harness.Window()->findChild<QObject*>("modeTabs")->setProperty("currentIndex", 1);
        const QString damage = view->property("damage").toString();
        QVERIFY2(damage.startsWith("The score file is damaged: Truncated tar archive"), qPrintable(damage));

        // Both things that might read the score again are tried: changing the song, and leaving
        // and re-entering the score tab.
        harness.product.last->LoadSong("2");
        harness.product.last->LoadSong("10");
        for (const int tab : {0, 1})
            harness.Window()->findChild<QObject*>("modeTabs")->setProperty("currentIndex", tab);
        QCoreApplication::processEvents();
        const QString text = logText();
        QVERIFY2(text.startsWith("Marrow Lane Services Error Log\n"), qPrintable(text));
        QVERIFY(text.contains("Application: Tessaly\n"));
        QCOMPARE(text.count("The score file is damaged: "), 1);
        // The logged line ends with the same words that the view shows as its damage, and nothing
        // is logged after it.
        QVERIFY(text.endsWith(": " + damage + "\n"));
    }

    // The notice is a window over the main one: the main window's first frame does not
    // wait for it to be made.
    void theRehearsalNoticeComesAfterTheMainWindowsFirstFrame()
    {
        MainControllerHarness harness;
        harness.Open();
        QVERIFY(!DialogTitled("Welcome to Tessaly"));
        QVERIFY(NextFrameDrawn(harness.Window()));
        QCOMPARE(CountDialogsTitled("Welcome to Tessaly"), 1);
        // Later frames make no more.
        QVERIFY(QMetaObject::invokeMethod(harness.Window(), "update"));
        // An idle window draws nothing new, so the update asked for just above is what makes this
        // wait end.
        QVERIFY(NextFrameDrawn(harness.Window()));
        QCOMPARE(CountDialogsTitled("Welcome to Tessaly"), 1);
    }

    void theRehearsalNoticeCanBeToldNotToShowAgain()
    {
        MainControllerHarness harness;
        harness.Open();
        QVERIFY(NextFrameDrawn(harness.Window()));
        QWindow* notice = DialogTitled("Welcome to Tessaly");
        QVERIFY(notice);
        QCOMPARE(notice->property("text").toString(), QString(kRehearsalText));
        // The box is ticked before the button is pressed, as a user would do it, and the stored
        // setting is looked at only afterwards.
        QVERIFY(notice->findChild<QObject*>("neverShowCheckbox")->setProperty("checked", true));
        Click(notice->findChild<QObject*>("okButton"));

        QSettings settings(QDir(harness.DataFolder()).filePath("general_settings.vell"), QSettings::IniFormat);
        QCOMPARE(settings.value("Dialogs/ShowRehearsalNotice").toString(), QString("false"));
        // Closing and opening again stands for a new run that finds the stored choice in the same
        // data folder.
        harness.Close();
        harness.Open();
        // The notice could come only after a frame, so its absence proves nothing until one has
        // been drawn.
        QVERIFY(NextFrameDrawn(harness.Window()));
        QVERIFY(!DialogTitled("Welcome to Tessaly"));
    }

    // Before a show closes its mix is stored; a failure reaches the error log, and the
    // user while the window is there. The show closes all the same.
    void aMixThatCannotBeSavedIsReportedWhenTheShowCloses()
    {
        MainControllerHarness harness;
        harness.product.mixerSaveFails = true;
        harness.Open();
        const QString log = QDir(harness.DataFolder()).filePath("vell.threaderr");
        QCOMPARE(CountLines(log, RecordingInterface::kMixerSaveFailure), 0);

        // Loading again closes the open show first. Its mix cannot be stored, which gives one
        // dialog and the first line in the log.
        harness.Controller().LoadShow_();
        QCOMPARE(CountDialogsTitled("Error Saving Mixer Settings"), 1);
        QCOMPARE(DialogTitled("Error Saving Mixer Settings")->property("text").toString(),
                 QString(RecordingInterface::kMixerSaveFailure));
        QCOMPARE(CountLines(log, RecordingInterface::kMixerSaveFailure), 1);

        harness.Close();
        // The second line comes from closing the show that was loaded in between, so each closed
        // show reports its own failure, also when the window is going away.
        QCOMPARE(CountLines(log, RecordingInterface::kMixerSaveFailure), 2);
    }

    // The show folder refuses the edits (a folder stands where their version would go):
    // each end keeps them in a folder of its own, so the second end leaves the first
    // copy, and each next start names the folders not named before, on standard error and
    // in a notice. An end with nothing to keep adds nothing there. The show's folder of
    // copies is its own, not that of another show folder with the same name.
    void copiesOfTwoEndsAreBothKeptAndEachIsNamedOnce()
    {
        MainControllerHarness harness;
        // A folder with the name of the next version's file makes writing that file fail, without
        // changing any permissions.
        QVERIFY(QDir().mkdir(harness.show.FilePath("Demo Show-1.1.logdata")));
        // Makes one edit, so that there is something to save, then runs the saving done at an end
        // and returns the path of the kept copy. An empty path fails the isFile checks that
        // follow.
        const auto endWithACut = [&harness] {
            harness.Controller().GetEditController()->onVellMakeEvent(CL::Cut(9600, 11520));
            return KeptCopy(harness.Controller().SaveAtEnd());
        };
        harness.Open();
        const QString first = endWithACut();
        QVERIFY(QFileInfo(first).isFile());
        const QByteArray firstBytes = ReadAll(first);
        const QString firstFolder = QFileInfo(first).path();
        // Copies lie three levels deep: "unsaved", then a folder for the show, then one for each
        // end, with the file inside. The show's folder is its name and eight hexadecimal digits.
        const QString showCopies = QFileInfo(firstFolder).path();
        QCOMPARE(QFileInfo(showCopies).path(), QDir(harness.DataFolder()).filePath("unsaved"));
        QVERIFY2(QRegularExpression("Demo Show [0-9a-f]{8}").match(QFileInfo(showCopies).fileName()).hasMatch(),
                 qPrintable(showCopies));

        std::string told;
        {
            // The capture has to stand before Open, because the notice is written during the
            // start. The block keeps it short, and the text is copied out while it still exists.
            const Capture err(std::cerr);
            harness.Open();
            told = err.Text();
        }
        QCOMPARE(KeptNotices(told), QStringList{KeptNotice(firstFolder)});
        QVERIFY(NextFrameDrawn(harness.Window()));
        QWindow* notice = DialogTitled("Earlier Edits Kept");
        QVERIFY(notice);
        QCOMPARE(notice->property("text").toString(), KeptNotice(firstFolder));
        const QString second = endWithACut();
        // Both ends keep version 1.1 under the same file name, so only the separate folders stop
        // the second copy from replacing the first. The first one's bytes are compared below to
        // prove it.
        QCOMPARE(QFileInfo(second).fileName(), QFileInfo(first).fileName());
        QCOMPARE(QFileInfo(QFileInfo(second).path()).path(), showCopies);
        QVERIFY(QFileInfo(second).path() != firstFolder);
        QVERIFY(QFileInfo(second).isFile());
        QCOMPARE(ReadAll(first), firstBytes);

        {
            const Capture err(std::cerr);
            harness.Open();
            told = err.Text();
        }
        // The first folder was named at the start before, so only the second one is listed now.
        QCOMPARE(KeptNotices(told), QStringList{KeptNotice(QFileInfo(second).path())});

        // An end with nothing changed keeps nothing; the start after it names nothing, nor a
        // folder that holds nothing (as an end whose copies could not be written leaves).
        const vell::qt::EndSaves idle = harness.Controller().SaveAtEnd();
        QCOMPARE(QString::fromStdString(idle.outcome), QString("there were no unsaved edits"));
        QVERIFY(idle.allInPlace);
        const QStringList ends = QDir(showCopies).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // Three ends have run, but only the two with edits left a folder.
        QCOMPARE(ends.size(), 2);
        QVERIFY(QDir(showCopies).mkdir("2000-01-01 00-00-00"));
        {
            const Capture err(std::cerr);
            harness.Open();
            told = err.Text();
        }
        QCOMPARE(KeptNotices(told), QStringList{});
        QVERIFY(NextFrameDrawn(harness.Window()));
        QVERIFY(!DialogTitled("Earlier Edits Kept"));

        // This path ends in the same folder name as the demo show but lies elsewhere, so a copies
        // folder chosen by name alone would be shared by both shows.
        const QString elsewhere = QDir(harness.DataFolder()).filePath("elsewhere/Demo Show");
        const QString other = QString::fromStdString(
            vell::qt::UnsavedCopies(harness.DataFolder().toStdString(), elsewhere.toStdString())
                .KeepChangeLog(cmn::VELLVersion(1, 1)));
        const QString otherCopies = QFileInfo(QFileInfo(other).path()).path();
        QVERIFY(otherCopies != showCopies);
        QVERIFY(QFileInfo(otherCopies).fileName().startsWith("Demo Show "));
    }

    void connectingTwiceKeepsOnePlayPerRequest()
    {
        MainControllerHarness harness;
        harness.Open();
        // A second connection to the same signal would make one request reach the player twice,
        // and the count below would rise by more than one.
        harness.Controller().ConnectQml();
        harness.Controller().ConnectQml();
        RecordingInterface& player = *harness.product.last;
        // Opening the show may already have called the player, so only the increase is compared.
        const int before = player.playerCalls;
        QVERIFY(QMetaObject::invokeMethod(harness.Window(), "play"));
        QCOMPARE(player.playerCalls, before + 1);
        QVERIFY(QMetaObject::invokeMethod(harness.Window(), "stop"));
        QCOMPARE(player.playerCalls, before + 2);
        QVERIFY(player.GetIsStopped());
    }

    void anAttaccaChangeMarksTheLogOnlyWhenThePlayerTakesIt()
    {
        MainControllerHarness harness;
        harness.product.showRehearsalNotice = false;
        vell::qt::MusicalMainController& main = harness.Open();
        // The player refuses the value 3: the user gets an error, and the log must not count as
        // changed. The value 2 is taken, and only then are there unsaved changes.
        main.onAttaccaStageChanged("1", 3);
        QVERIFY(!main.HasUnsavedChanges());
        QVERIFY(DialogTitled("Playback Error"));
        main.onAttaccaStageChanged("1", 2);
        QCOMPARE(harness.product.last->GetAttacca("1"), uint8_t(2));
        QVERIFY(main.HasUnsavedChanges());
    }

    void connectingTwiceKeepsOneUndoPerRequest()
    {
        MainControllerHarness harness;
        harness.Open();
        harness.Controller().ConnectQml();
        harness.Controller().ConnectQml();
        vell::qt::EditController* edit = harness.Controller().GetEditController();
        QVERIFY(edit);
        // Two cuts are needed to tell one undo from two. After one request the first cut is still
        // there to undo and the second can be redone; a doubled connection would take back both
        // and leave CanUndo false.
        edit->onVellMakeEvent(CL::Cut(9600, 11520));
        edit->onVellMakeEvent(CL::Cut(11520, 13440));
        CL::Editor& editor = *harness.product.last->GetChangeLogEditor();
        emit harness.Controller().GetMenuController()->UndoRequested();
        QVERIFY(editor.CanUndo());
        QVERIFY(editor.CanRedo());
        emit harness.Controller().GetMenuController()->UndoRequested();
        QVERIFY(!editor.CanUndo());
    }
};

// These tests open real windows, so they need the GUI application that QTEST_MAIN sets up.
QTEST_MAIN(MusicalMainControllerTest)
#include "MusicalMainControllerTest.moc"
