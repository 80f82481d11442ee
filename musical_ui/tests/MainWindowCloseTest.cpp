// Closing the whole main window asks first when the change log has unsaved edits, with the
// main window and the close query made and wired by the launcher; an end that nobody can
// be asked about saves them. Ending the run is QCoreApplication::exit, which stays in
// force for the process, so each case runs in a process of its own.
#include "CloseQuestion.h"
#include "MainControllerHarness.h"
#include "RecorderDestination.h"

#include "controllers/editing/EditController.h"
#include "controllers/main/Launcher.h"
#include "vell_tessaly/Tessaly2Interface.h"

#include "vell_core/Cut.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <memory>

class MainWindowCloseTest : public QObject {
    Q_OBJECT

    // Its show copy, data folder and engine; the launcher makes the main window.
    std::unique_ptr<MainControllerHarness> harness_;
    std::unique_ptr<vell::qt::Launcher> launcher_;

    vell::qt::MusicalMainController& Main() { return *launcher_->MainController(); }
    QWindow* Window() { return qobject_cast<QWindow*>(Main().GetQmlObject()); }

private slots:
    void init()
    {
        UseRecorderDestination();
        harness_ = std::make_unique<MainControllerHarness>();
        auto product = std::make_unique<TestProduct>();
        product->showRehearsalNotice = false;
        product->makeInterface = [](const std::string& folder, const std::string& settings) {
            return std::make_unique<vell::Tessaly2Interface>(folder, settings, nullptr);
        };
        launcher_ = std::make_unique<vell::qt::Launcher>(&harness_->Engine(), std::move(product),
                                                         harness_->show.Folder());
        QVERIFY(launcher_->MainController());
        QVERIFY(QTest::qWaitForWindowExposed(Window()));
    }
    void cleanup()
    {
        launcher_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        harness_.reset();
    }

    void unsavedEditsAskBeforeTheRunEnds()
    {
        Main().GetEditController()->onVellMakeEvent(CL::Cut(9600, 11520));
        QWindow* window = Window();
        QCOMPARE(RunLoop([window] { window->close(); }), kStillRunning);
        QWindow* prompt = UnsavedChangesPrompt();
        QVERIFY(prompt);
        QVERIFY(window->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(prompt));
        QCOMPARE(RunLoop([prompt] { ClickPromptButton(prompt, "cancelButton"); }), 0);
    }

    // A folder stands where the save writes the next version.
    void aFailedSaveAndCloseKeepsTheProgram()
    {
        const QString inTheWay = harness_->show.FilePath(QStringLiteral("Demo Show-1.1.logdata"));
        QVERIFY(QDir().mkdir(inTheWay));
        Main().GetEditController()->onVellMakeEvent(CL::Cut(9600, 11520));
        QWindow* window = Window();
        QCOMPARE(RunLoop([window] { window->close(); }), kStillRunning);
        QWindow* prompt = UnsavedChangesPrompt();
        QVERIFY(prompt);
        QVERIFY(QTest::qWaitForWindowExposed(prompt));
        QCOMPARE(RunLoop([prompt] { ClickPromptButton(prompt, "okButton"); }), kStillRunning);
        bool failedShown = false;
        for (QWindow* dialog : MainControllerHarness::Dialogs())
            failedShown = failedShown || dialog->property("title").toString() == QStringLiteral("Save Failed");
        QVERIFY(failedShown);
        QVERIFY(window->isVisible());

        QVERIFY(QDir().rmdir(inTheWay));
        QCOMPARE(RunLoop([this] { Main().onSaveButton(); }), kStillRunning);
        QVERIFY(QFileInfo(inTheWay).isFile());
    }

    // A lost display on top of a quit signal is the same end: the edits are saved once,
    // the log is left saved, and the lost display's end tells what the signal's end kept.
    // (Its own line and its stop of the player are not run here: the process would then
    // leave at once, with no controller left to destroy.)
    void aSignalThenALostDisplaySaveTheEditsOnce()
    {
        const QStringList logs{QStringLiteral("*.logdata")};
        const QStringList before = QDir(harness_->show.Folder()).entryList(logs, QDir::Files);
        Main().GetEditController()->onVellMakeEvent(CL::Cut(9600, 11520));
        launcher_->EndBySignal("SIGTERM");
        const vell::qt::EndSaves again = Main().SaveAtEnd();

        QCOMPARE(QDir(harness_->show.Folder()).entryList(logs, QDir::Files),
                 before + QStringList{QStringLiteral("Demo Show-1.1.logdata")});
        QVERIFY(!Main().HasUnsavedChanges());
        QCOMPARE(again.outcome, std::string("the unsaved edits were saved as version 1.1"));
        QVERIFY(again.allInPlace);
    }

    void withoutEditsTheRunEndsAtOnce()
    {
        QWindow* window = Window();
        QCOMPARE(RunLoop([window] { window->close(); }), 0);
        QVERIFY(!UnsavedChangesPrompt());
    }
};

QTEST_MAIN(MainWindowCloseTest)
#include "MainWindowCloseTest.moc"
