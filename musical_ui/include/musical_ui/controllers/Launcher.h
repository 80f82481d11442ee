#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QQmlApplicationEngine;

namespace vell {
class PlayerFactory;
}

namespace vell::qt {

class CloseQuery;
class DialogController;
class MusicalMainController;

// Starts the main window on the chosen show and runs the close flow. It owns the product
// description and the main window controller for the rest of the run. GUI thread only.
class Launcher : public QObject {
    Q_OBJECT

public:
    // Chooses the show (the command-line folder, or empty for the configured one or the
    // demo) and launches at once. A change log of a version this program cannot read
    // becomes an error dialog, and the run then fails once that dialog closes; any other
    // failure passes to the caller.
    Launcher(QQmlApplicationEngine* engine, std::unique_ptr<PlayerFactory> productDescription,
             const QString& commandLineShow, QObject* parent = nullptr);
    ~Launcher() override;

    // True when start-up ended in the error dialog instead of the main window.
    bool LaunchFailed() const;

public slots:
    void LaunchPmMainController();
    // The close query: ends the run, at once or after the save the user chose.
    void ClosingSaveQuery();
    void CloseAfterSave();

private:
    void ShowErrorDialog_(const std::string& text, const std::string& title);

    std::unique_ptr<CloseQuery> closeQuery_;
    std::unique_ptr<DialogController> errorDialog_;
    // Outlives the main window controller, which reads it.
    std::unique_ptr<PlayerFactory> productDescription_;
    std::unique_ptr<MusicalMainController> mainController_;
    QQmlApplicationEngine* engine_;
    QString showFolder_;
    bool launchFailed_ = false;
};

} // namespace vell::qt
