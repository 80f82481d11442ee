#pragma once

#include "qt_base/QmlController.h"

#include <memory>
#include <vector>

class Interface;

namespace vell {
class AppSettings;
class ShowManager;
} // namespace vell

namespace vell::qt {

class MidiManagerCommandController;

// The "MIDI Manager" window: the MIDI input that drives the show remotely, whether one is
// connected, and one row per remote command of the player with its learned message. It
// connects the first input when it opens and none is connected. Closing only hides it, so
// its rows keep following learned and cancelled commands. GUI thread only.
class MidiManagerController : public QmlController {
    Q_OBJECT

public:
    // An input that cannot be connected is written to standard output and the window
    // opens all the same; anything else the player throws leaves the constructor.
    MidiManagerController(QQmlApplicationEngine* engine, std::shared_ptr<ShowManager> showManager,
                          std::shared_ptr<AppSettings> generalSettings, QObject* parent);
    // The rows go first, then the window.
    ~MidiManagerController() override;

    // In ascending command id.
    const std::vector<std::unique_ptr<MidiManagerCommandController>>& GetRows() const { return rows_; }

public slots:
    // A command id without a row changes nothing.
    void MidiLearned(int commandId, int midiStatus, int channel, int note);
    void MidiUnlearned(int commandId);

private slots:
    void onSourceSelected_(int index);

private:
    Interface& Player_() const;
    MidiManagerCommandController* Row_(int commandId) const;
    // Connects the input; what the player throws is written to standard output.
    void SetMidiSource_(int index);

    std::shared_ptr<ShowManager> showManager_;
    std::shared_ptr<AppSettings> generalSettings_;
    std::vector<std::unique_ptr<MidiManagerCommandController>> rows_;
};

} // namespace vell::qt
