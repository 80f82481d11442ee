#pragma once

// Running the event loop around a close, and the question it may open. Ending the run is
// QCoreApplication::exit, which stays in force for the process once no application loop
// runs: a test that ends the run does so once, in a process of its own.
#include <QEventLoop>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

// What RunLoop returns when nothing ended the run.
inline constexpr int kStillRunning = 7;

// What a turn of the event loop ends with: the exit code of a close, or kStillRunning.
inline int RunLoop(const std::function<void()>& during = {})
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        if (during)
            during();
        QTimer::singleShot(0, &loop, [&loop] { loop.exit(kStillRunning); });
    });
    return loop.exec();
}

// The "Unsaved Changes" question on screen, or null.
inline QWindow* UnsavedChangesPrompt()
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && window->property("title").toString() == "Unsaved Changes")
            return window;
    return nullptr;
}

// Clicks the question's button of that object name.
inline void ClickPromptButton(QWindow* prompt, const char* button)
{
    auto* item = prompt->findChild<QQuickItem*>(QLatin1String(button));
    QVERIFY(item);
    QTest::mouseClick(prompt, Qt::LeftButton, {}, item->mapToScene(item->boundingRect().center()).toPoint());
}
