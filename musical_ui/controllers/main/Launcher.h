#pragma once

#include "controllers/main/EndSaves.h"

#include <QObject>
#include <QString>

#include <memory>
#include <string>

class QQmlApplicationEngine;

namespace vell {
class PlayerFactory;
}

namespace vell::qt {

class CloseQuery;
class DialogController;
class MusicalMainController;
class ShowDownloaderController;

// Starts the main window on the chosen show and runs the close flow. It owns the product
// description and the main window controller for the rest of the run. GUI thread only.
class Launcher : public QObject {
    Q_OBJECT

public:
    // Chooses the show (the command-line folder, or empty for the configured one or the
    // demo) and launches at once. A change log of a version this program cannot read
    // becomes an error dialog, and the run then fails once that dialog closes; any other
    // failure passes to the caller. With a web service configured and no command-line
    // folder, the show's files are first brought up to date (see LauncherDownload.cpp).
    Launcher(QQmlApplicationEngine* engine, std::unique_ptr<PlayerFactory> productDescription,
             const QString& commandLineShow, QObject* parent = nullptr);
    ~Launcher() override;

    // True when start-up ended in the error dialog instead of the main window.
    bool LaunchFailed() const;
    // A quit signal (signalName "SIGTERM", ...): nobody can answer the question about
    // unsaved edits, so they are saved as the next minor version, and the mix is saved;
    // what the show folder refuses is kept in the data folder. One line in the error log
    // and on standard error says what was kept where, and the run ends as by Quit, with
    // status 1 when not everything is in the show folder.
    void EndBySignal(const std::string& signalName);
    // The process is exiting from inside the event loop (a lost display): the edits and
    // the mix are kept as at a quit signal, one line on standard error and in the error
    // log says why the run ends and what was kept where, then the player is stopped.
    // Nothing here touches a window.
    void EndedInsideEventLoop();
    // Null until the launch.
    MusicalMainController* MainController() const;

public slots:
    // Once per run; later calls do nothing.
    void LaunchPmMainController();
    // Show download at start-up: the download window ended in any way.
    void onShowDownloadComplete();
    // The close query: ends the run, at once or after the save the user chose.
    void ClosingSaveQuery();
    void CloseAfterSave();

private:
    void LaunchOrExplain_();
    void ShowErrorDialog_(const std::string& text, const std::string& title);
    void ErrorLog_(const std::string& line) const;
    void EndLine_(const std::string& line) const;
    EndSaves SaveAtEnd_();
    // Show download at start-up.
    bool CheckShowFiles_(const QString& commandLineShow);

    std::unique_ptr<CloseQuery> closeQuery_;
    std::unique_ptr<DialogController> errorDialog_;
    // Outlives the main window controller, which reads it.
    std::unique_ptr<PlayerFactory> productDescription_;
    std::unique_ptr<MusicalMainController> mainController_;
    QQmlApplicationEngine* engine_;
    QString showFolder_;
    bool launchFailed_ = false;
    bool launched_ = false;
    // Show download at start-up. The download window goes first, joining its job before
    // the main window controller is destroyed.
    std::string dataFolder_;
    std::string repairNotice_;
    std::unique_ptr<ShowDownloaderController> downloadWindow_;
};

} // namespace vell::qt
