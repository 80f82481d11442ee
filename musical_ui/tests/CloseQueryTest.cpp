// Each case ends the run at most once: QCoreApplication::exit outside the application's own
// loop stays in force for the process, so every case runs in a process of its own.
#include "CloseQuestion.h"

#include "controllers/main/CloseQuery.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QTest>
#include <QWindow>

// Plays the answers a user can give to the unsaved-changes question and checks how the event loop
// ends: with exit code 0 for a close, or with kStillRunning when the program goes on. Ask builds a
// CloseQuery on StandIn and returns the question's window; RunLoop then carries out one answer.
// StandIn supplies the unsaved flag, counts saves and emits SaveCompleted, so a case can tell a
// save that has been asked for from one that has finished.
Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)

using vell::qt::CloseQuery;

// The main window controller as the close query sees it.
class StandIn : public QObject {
    Q_OBJECT

public:
    // Callable by name through the meta-object, like the slot below, so code that does not know
    // this class can still reach it; renaming either breaks that link.
    Q_INVOKABLE bool HasUnsavedChanges() const { return unsaved; }

    bool unsaved = true;
    int saves = 0;

public slots:
    void onSaveButton() { ++saves; }

signals:
    void SaveCompleted();
};

class CloseQueryTest : public QObject {
    Q_OBJECT

private:
    QQmlEngine engine_;
    StandIn standIn_;
    // A member because the answer arrives in a later RunLoop, after Ask has returned.
    std::unique_ptr<CloseQuery> query_;

    // Asks as the launcher does when the main window closes.
    QWindow* Ask()
    {
        query_ = std::make_unique<CloseQuery>(&engine_);
        connect(&standIn_, &StandIn::SaveCompleted, query_.get(), &CloseQuery::CloseAfterSave);
        query_->Ask(&standIn_);
        QWindow* prompt = UnsavedChangesPrompt();
        // Null therefore means either no question or one that never got exposed in time.
        if (prompt && !QTest::qWaitForWindowExposed(prompt))
            return nullptr;
        return prompt;
    }

private slots:
    void initTestCase() { engine_.addImportPath(QStringLiteral("qrc:/qt/qml")); }

    void theQuestionNamesTheChoices()
    {
        QWindow* prompt = Ask();
        QVERIFY(prompt);
        QCOMPARE(prompt->property("text").toString(),
                 QString("You have unsaved changes.  If you quit now, they will be lost forever."));
        QCOMPARE(prompt->property("type").toString().toLower(), QString("warning"));
        QCOMPARE(prompt->property("acceptButtonText").toString(), QString("Save and Close"));
        QCOMPARE(prompt->property("cancelButtonText").toString(), QString("Close Without Saving"));
        QCOMPARE(prompt->property("negateButtonText").toString(), QString("Cancel"));
        QVERIFY(prompt->property("showNegateButton").toBool());
        QVERIFY(!prompt->property("showInputField").toBool());
        QVERIFY(query_->IsCloseRequested());
        QCOMPARE(RunLoop(), kStillRunning);
    }

    void escapeKeepsTheProgram()
    {
        QWindow* prompt = Ask();
        QVERIFY(prompt);
        prompt->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(prompt));
        QTest::keyClick(prompt, Qt::Key_Escape);
        QCOMPARE(RunLoop(), kStillRunning);
        QVERIFY(!query_->IsCloseRequested());
        QVERIFY(!UnsavedChangesPrompt());
        // A save that completes after the question was dismissed must not end the run.
        QCOMPARE(RunLoop([this] { emit standIn_.SaveCompleted(); }), kStillRunning);
    }

    void closeWithoutSavingEndsTheRun()
    {
        QWindow* prompt = Ask();
        QVERIFY(prompt);
        QPointer<QWindow> window = prompt;
        QCOMPARE(RunLoop([prompt] { ClickPromptButton(prompt, "cancelButton"); }), 0);
        QCOMPARE(standIn_.saves, 0);
        // Deferred deletion is delivered explicitly here, so the guarded pointer can show that the
        // window is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window.isNull());
    }

    void saveAndCloseEndsTheRunOnceSaved()
    {
        QWindow* prompt = Ask();
        QVERIFY(prompt);
        // The click asks for one save, but the run goes on until SaveCompleted arrives.
        QCOMPARE(RunLoop([prompt] { ClickPromptButton(prompt, "okButton"); }), kStillRunning);
        QCOMPARE(standIn_.saves, 1);
        QCOMPARE(RunLoop([this] { emit standIn_.SaveCompleted(); }), 0);
    }

    void closingTheQuestionKeepsTheProgram()
    {
        QWindow* prompt = Ask();
        QVERIFY(prompt);
        QCOMPARE(RunLoop([prompt] { prompt->close(); }), kStillRunning);
        QVERIFY(!query_->IsCloseRequested());
        QCOMPARE(standIn_.saves, 0);
        QCOMPARE(RunLoop([this] { emit standIn_.SaveCompleted(); }), kStillRunning);
    }

    void withoutUnsavedChangesTheRunEndsAtOnce()
    {
        standIn_.unsaved = false;
        // Ask runs inside the loop because exit ends loops that are already running; only then
        // does its code come back as 0.
        QCOMPARE(RunLoop([this] { Ask(); }), 0);
        QVERIFY(!UnsavedChangesPrompt());
    }
};

QTEST_MAIN(CloseQueryTest)
#include "CloseQueryTest.moc"
