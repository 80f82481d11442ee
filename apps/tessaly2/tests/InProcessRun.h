#pragma once

// For tests that start the program's application object in their own process, as main
// does, and check its windows from a driver run by the event loop. A failed check ends
// the event loop and is printed at the end.
#include "tessaly2/TessalyApp.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <iostream>

// Runs driver (a function without arguments) once the program's first event loop runs.
#define IN_PROCESS_RUN_DRIVER(driver) \
    static void StartInProcessDriver() \
    { \
        QTimer::singleShot(0, qApp, driver); \
    } \
    Q_COREAPP_STARTUP_FUNCTION(StartInProcessDriver)

namespace in_process_run {

// A fresh, empty data folder for the run, removed afterwards.
class DataHome {
public:
    DataHome() { qputenv("XDG_DATA_HOME", folder_.path().toUtf8()); }
    QString Path() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
};

inline QStringList& Failures()
{
    static QStringList failures;
    return failures;
}

inline bool Require(bool condition, const QString& what)
{
    if (!condition) {
        Failures() << what;
        QCoreApplication::exit(3);
    }
    return condition;
}

// The top-level window on screen whose "title" property is title.
inline QWindow* WindowTitled(const QString& title)
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && window->property("title").toString() == title)
            return window;
    return nullptr;
}

// Runs the program on "--show folder" to its end; its exit status.
inline int StartOnShow(char* program, const QString& folder)
{
    QByteArray folderBytes = folder.toLocal8Bit();
    char option[] = "--show";
    char* arguments[] = {program, option, folderBytes.data(), nullptr};
    int argc = 3;
    vell::qt::TessalyApp app(argc, arguments);
    return app.ExitStatus();
}

// Prints the failures; the test's exit status.
inline int Report()
{
    for (const QString& failure : Failures())
        std::cerr << "FAIL: " << failure.toStdString() << "\n";
    return Failures().isEmpty() ? 0 : 1;
}

} // namespace in_process_run
