#pragma once

#include <QObject>

#include <memory>
#include <string>

class QGuiApplication;
class QQmlApplicationEngine;

namespace vell {
class PlayerFactory;
}

namespace vell::qt {

class Launcher;
class QuitSignals;

// The application object: its constructor runs the whole program, event loop included.
// Options: "-c" / "--console" (accepted; the streams already are the terminal here) and
// "--show <folder>". A start-up failure writes the error log into the data folder (else
// the working directory), says why on standard error and, where there is a screen, in a
// message box that the user closes; the exit status is 1. SIGTERM, SIGINT and SIGHUP end
// the run through the launcher's quit path (exit status 0, or 1 when the show folder
// refused the edits or the mix); a second signal during that end ends the process by
// that signal once they are written. A signal during the start, before the launcher
// exists, ends the run once the start is over, without the main loop (exit status 0). An
// exit from inside the event loop (a lost display) is rescued by the launcher (exit
// status 1).
class MusicalApp : public QObject {
public:
    MusicalApp(int& argc, char** argv, std::unique_ptr<PlayerFactory> productDescription);
    ~MusicalApp() override;

    // For main to return: 0 after a normal close, 1 after a failed start or an end that
    // could not keep everything in place.
    int ExitStatus() const;

private:
    void ShowStartupFailure_(const std::string& reason, const std::string& whereTheLogIs);
    void EndBySignal_(int signal);

    std::unique_ptr<QGuiApplication> application_;
    std::unique_ptr<QQmlApplicationEngine> engine_;
    std::unique_ptr<QuitSignals> quitSignals_;
    std::unique_ptr<Launcher> launcher_;
    int exitStatus_ = 0;
    // A quit signal that came while there was no launcher to end the run.
    int signalDuringStart_ = 0;
};

} // namespace vell::qt
