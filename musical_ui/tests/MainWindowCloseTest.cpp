// Closing the whole main window asks first when the change log has unsaved edits, with the
// close query wired as the launcher wires it. Ending the run is QCoreApplication::exit,
// which stays in force for the process, so each case runs in a process of its own.
#include "CloseQuestion.h"
#include "MainControllerHarness.h"
#include "RecorderDestination.h"

#include "musical_ui/controllers/CloseQuery.h"
#include "musical_ui/controllers/EditController.h"
#include "vell_tessaly/Tessaly2Interface.h"

#include "vell_core/Cut.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <memory>

class MainWindowCloseTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainControllerHarness> harness_;
    std::unique_ptr<vell::qt::CloseQuery> query_;

private slots:
    void init()
    {
        UseRecorderDestination();
        harness_ = std::make_unique<MainControllerHarness>();
        harness_->product.showRehearsalNotice = false;
        harness_->product.makeInterface = [](const std::string& folder, const std::string& settings) {
            return std::make_unique<vell::Tessaly2Interface>(folder, settings, nullptr);
        };
        vell::qt::MusicalMainController& main = harness_->Open();
        query_ = std::make_unique<vell::qt::CloseQuery>(&harness_->Engine());
        connect(&main, &vell::qt::MusicalMainController::Closing, query_.get(), [this] {
            query_->Ask(&harness_->Controller());
        });
        connect(&main, &vell::qt::MusicalMainController::SaveCompleted, query_.get(),
                &vell::qt::CloseQuery::CloseAfterSave);
        connect(&main, &vell::qt::MusicalMainController::SaveFailed, query_.get(),
                &vell::qt::CloseQuery::NegateClose);
        QVERIFY(QTest::qWaitForWindowExposed(qobject_cast<QWindow*>(harness_->Window())));
    }
    void cleanup()
    {
        query_.reset();
        harness_.reset();
    }

    void unsavedEditsAskBeforeTheRunEnds()
    {
        harness_->Controller().GetEditController()->onVellMakeEvent(CL::Cut(9600, 11520));
        auto* window = qobject_cast<QWindow*>(harness_->Window());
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
        harness_->Controller().GetEditController()->onVellMakeEvent(CL::Cut(9600, 11520));
        auto* window = qobject_cast<QWindow*>(harness_->Window());
        QCOMPARE(RunLoop([window] { window->close(); }), kStillRunning);
        QWindow* prompt = UnsavedChangesPrompt();
        QVERIFY(prompt);
        QVERIFY(QTest::qWaitForWindowExposed(prompt));
        QCOMPARE(RunLoop([prompt] { ClickPromptButton(prompt, "okButton"); }), kStillRunning);
        QVERIFY(!query_->IsCloseRequested());
        bool failedShown = false;
        for (QWindow* dialog : MainControllerHarness::Dialogs())
            failedShown = failedShown || dialog->property("title").toString() == QStringLiteral("Save Failed");
        QVERIFY(failedShown);
        QVERIFY(window->isVisible());

        QVERIFY(QDir().rmdir(inTheWay));
        QCOMPARE(RunLoop([this] { harness_->Controller().onSaveButton(); }), kStillRunning);
        QVERIFY(QFileInfo(inTheWay).isFile());
    }

    void withoutEditsTheRunEndsAtOnce()
    {
        auto* window = qobject_cast<QWindow*>(harness_->Window());
        QCOMPARE(RunLoop([window] { window->close(); }), 0);
        QVERIFY(!UnsavedChangesPrompt());
    }
};

QTEST_MAIN(MainWindowCloseTest)
#include "MainWindowCloseTest.moc"
