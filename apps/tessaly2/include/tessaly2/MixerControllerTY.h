#pragma once

#include "controllers/mixer/MixerController.h"

#include <QPointer>

#include <memory>

class Interface;
class StringValueListModel;

namespace vell {
class AppSettings;
class TessalyInterface;
} // namespace vell

namespace vell::qt {

class MixerModel;
class MixerTrackItem;

// This product's mixer: reads the mix of the loaded song from the product's player,
// hands the view its sections and instrument lists, and applies every change the view
// asks for to the player. A player of another product gets an empty controller. Errors
// go out through error(); nothing escapes a slot. GUI thread only.
class MixerControllerTY : public MixerController {
    Q_OBJECT

public:
    MixerControllerTY(QObject* mixerItem, QQmlApplicationEngine* engine, std::shared_ptr<Interface> player,
                      std::shared_ptr<AppSettings> settings);
    // Clears the view's model only while it still shows this controller's model: the
    // next controller may already have set its own.
    ~MixerControllerTY() override;

private slots:
    void instrumentTrackRequested(int trackId, int value);
    void muteTrackRequested(int trackId, bool value);
    void muteSectionRequested_(int index, bool value);
    void onClickVolumeSet_(double valueDB);
    void onTempoScaleSet_(double value);
    void onTransposeSet_(double value);
    void onResetClicked_();
    void panTrackRequested(int trackId, double value);
    void soloTrackRequested(int trackId, bool value);
    void soloSectionRequested_(int index, bool value);
    void volumeTrackRequested(int trackId, double linearVolume);

private:
    void ConnectQml(std::shared_ptr<AppSettings> settings);
    void BuildInstrumentModels();
    void BuildMixerModel();
    std::unique_ptr<MixerTrackItem> ReadTrack(uint16_t id, const QString& name);
    void ConnectSection(int row);
    void MuteTrack(int trackId, bool value, bool refreshSection);
    void SoloTrack(int trackId, bool value, bool refreshSection);
    // Runs a slot's work; a failure becomes error(what, "Mixer Error").
    template <typename Work>
    void Guarded_(Work&& work);
    // Updates the group flag of the section holding the track and announces its row.
    template <typename Update>
    void RefreshSectionOf_(int trackId, Update&& update);
    // Applies to every track item of the section at index, announcing each row apply
    // reports changed; an index outside the list is refused with the given error.
    template <typename Apply>
    void ApplyToSection_(int index, const char* refusal, const char* title, Apply&& apply);

    std::shared_ptr<TessalyInterface> player_;
    std::unique_ptr<MixerModel> mixerModel_;
    std::shared_ptr<StringValueListModel> melodicInstruments_;
    std::shared_ptr<StringValueListModel> drumKits_;
    std::shared_ptr<AppSettings> settings_;
};

} // namespace vell::qt
