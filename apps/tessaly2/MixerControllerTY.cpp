/*
 * Translates between the view's mixer controls and the player's 0..127 bytes, in both directions.
 * Construction restores the click volume and connects the view's signals, builds the instrument
 * lists, then builds the model whose rows point into those lists; a reset repeats the last two
 * steps in the same order. A request from the view runs inside Guarded_, reaches the player and
 * ends in MixChanged(). Solo takes more than one flag: SoloTrack works out anew for all tracks
 * which of them another track's solo silences.
 */
#include "tessaly2/MixerControllerTY.h"

#include "musical_ui/AppSettings.h"
#include "musical_ui/controllers/ConnectBySignature.h"
#include "musical_ui/controllers/GeneralMidiMaps.h"
#include "musical_ui/controllers/MixerModel.h"
#include "musical_ui/controllers/MixerTracksModel.h"
#include "musical_ui/controllers/MixerViewQml.h"
#include "musical_ui/controllers/StringValueListModel.h"

#include "vell_tessaly/TessalyInterface.h"

#include <QQmlEngine>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>
#include <vector>

namespace vell::qt {

namespace {

// The curve that maps decibels to the player's 0..127 scale, and the fader's own
// decibels per natural-log unit.
constexpr double kByteCurve = 0.0575;
// The view's volume values are exp(dB / 25), so 0 dB is 1.0 and -25 dB is about 0.37.
constexpr double kFaderDbPerLn = 25.0;
constexpr double kByteMax = 127.0;
// The track the mixer treats as the percussion track.
constexpr int kDrumTrackId = 9;

const QString kMixerError = QStringLiteral("Mixer Error");

// Every value sent to the player as a byte: clamped first, so that no value outside
// 0..127 (or not a number) is ever truncated into one.
uint8_t ToByte(double value)
{
    // std::clamp hands a NaN back unchanged, since its comparisons are all false, and converting
    // that to an integer is undefined.
    if (std::isnan(value))
        return 0;
    return static_cast<uint8_t>(std::clamp(value, 0.0, kByteMax));
}

// A level in decibels on the player's byte scale.
uint8_t DbToByte(double db)
{
    // 0 dB gives 127 and -12 dB gives 127 * exp(-0.69), about 63.7, which truncates to 63. Minus
    // infinity, the level of a linear volume of 0, gives 0; levels above 0 dB are clamped to 127.
    return ToByte(std::exp(db * kByteCurve) * kByteMax);
}

// Keeps the QML engine's garbage collector from deleting an object that a smart pointer or a
// QObject parent on this side deletes.
void MarkNativeOwned(QObject* object)
{
    QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
}

} // namespace

MixerControllerTY::MixerControllerTY(QObject* mixerItem, QQmlApplicationEngine* engine,
                                     std::shared_ptr<Interface> player, std::shared_ptr<AppSettings> settings)
    : MixerController(mixerItem, engine)
    , player_(std::dynamic_pointer_cast<TessalyInterface>(player))
{
    // The cast yields null for a player of another type. The models and connections are then never
    // made, so mixerModel_ stays null for the controller's whole life.
    if (!player_)
        return;
    ConnectQml(std::move(settings));
    BuildInstrumentModels();
    BuildMixerModel();
}

MixerControllerTY::~MixerControllerTY()
{
    // mixerModel_ is null when the constructor returned early. The property is cleared here, in
    // the destructor's body, because the members are still alive at this point and the view lets
    // go of the model before it is deleted.
    if (qmlObject_ && mixerModel_ &&
        qmlObject_->property(mixer_view::kMixerModel).value<QObject*>() == mixerModel_.get())
        qmlObject_->setProperty(mixer_view::kMixerModel, QVariant::fromValue<QObject*>(nullptr));
}

// A return inside the work leaves just the work, so MixChanged() still follows it. Exceptions must
// stop here, as Qt does not support them passing through its signal delivery.
template <typename Work>
void MixerControllerTY::Guarded_(Work&& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        emit error(e.what(), kMixerError.toStdString());
    }
    // Also after a failure: part of the work may have reached the mix.
    emit MixChanged();
}

void MixerControllerTY::ConnectQml(std::shared_ptr<AppSettings> settings)
{
    settings_ = std::move(settings);
    double linear = settings_ ? settings_->GetClickVolumeLinear() : 1.0;
    // A corrupt stored level is taken as full volume rather than guessed at.
    if (!std::isfinite(linear) || linear < 0.0)
        linear = 1.0;
    // 1.0 gives 0 dB, byte 127 and a control value of 1.0; 0.5 gives -6.02 dB, byte 89 and about
    // 0.79. A stored 0 gives minus infinity, which both exponentials below turn into 0.
    const double db = 20.0 * std::log10(linear);
    player_->SetClickVolume(DbToByte(db));
    if (qmlObject_)
        qmlObject_->setProperty(mixer_view::kClickVolumeControlValueScaledDb, std::exp(db / kFaderDbPerLn));

    // Connected after the property is set, so a signal caused by that write does not come back
    // through these connections. The slots are named by text that the compiler does not check:
    // renaming one or changing its parameter in the header needs the same change here.
    QObject* view = qmlObject_;
    ConnectBySignature(view, mixer_view::kClickVolumeSet, this, "onClickVolumeSet_(double)", Qt::UniqueConnection);
    ConnectBySignature(view, mixer_view::kTempoScaleSet, this, "onTempoScaleSet_(double)", Qt::UniqueConnection);
    ConnectBySignature(view, mixer_view::kTransposeSet, this, "onTransposeSet_(double)", Qt::UniqueConnection);
    ConnectBySignature(view, mixer_view::kResetMixerClicked, this, "onResetClicked_()", Qt::UniqueConnection);
}

// Replaces both lists with new ones. Track items hold raw pointers into them, so a caller that
// already has a model must keep the old lists alive until that model is gone.
void MixerControllerTY::BuildInstrumentModels()
{
    melodicInstruments_ = std::make_shared<StringValueListModel>(nullptr);
    drumKits_ = std::make_shared<StringValueListModel>(nullptr);
    MarkNativeOwned(melodicInstruments_.get());
    MarkNativeOwned(drumKits_.get());
    // QMap iterates in key order, so the list is sorted by instrument name and not by number.
    const QMap<QString, int> melodic = MakeGeneralMidiMap();
    for (auto it = melodic.cbegin(); it != melodic.cend(); ++it)
        melodicInstruments_->AddItem({it.key(), it.value()});
    const QMap<QString, int> kits = MakeDrumKitMap();
    for (auto it = kits.cbegin(); it != kits.cend(); ++it)
        drumKits_->AddItem({it.key(), it.value()});
}

// Builds the new model completely before touching mixerModel_, so an exception while the player is
// read leaves the old model in place and in the view. The instrument lists must exist already,
// because ReadTrack takes pointers to them.
void MixerControllerTY::BuildMixerModel()
{
    const std::map<uint16_t, std::string> names = player_->GetTrackNamesByTrackId();
    auto model = std::make_unique<MixerModel>(nullptr);
    MarkNativeOwned(model.get());

    auto* instruments = new MixerSectionItem(nullptr, QStringLiteral("Instruments"), QString());
    auto* vocals = new MixerSectionItem(nullptr, QStringLiteral("Vocal Parts"),
                                        QStringLiteral("Virtual instrument representation of vocal parts"));
    // Declared after the model and so destroyed before it: if something throws once a section has
    // its parent, the section goes first and detaches itself, and the model does not delete it a
    // second time.
    std::unique_ptr<MixerSectionItem> ownedInstruments(instruments);
    std::unique_ptr<MixerSectionItem> ownedVocals(vocals);
    for (const auto& [id, name] : names) {
        MixerSectionItem* section = player_->GetTrackIsVocalTrack(id) ? vocals : instruments;
        section->GetTracksModel()->AddTrack(ReadTrack(id, QString::fromStdString(name)));
    }
    for (std::unique_ptr<MixerSectionItem>* owned : {&ownedInstruments, &ownedVocals}) {
        MixerSectionItem* section = owned->get();
        // A section without tracks is not shown; its unique_ptr deletes it on return.
        if (section->TrackCount() == 0)
            continue;
        section->SetIsSolo(section->AllTracksSoloed());
        section->SetIsMuted(section->AllTracksMuted());
        section->setParent(model.get());
        MarkNativeOwned(section);
        MarkNativeOwned(section->GetTracksModel());
        model->AddSection(owned->release());
    }

    // The view gets the new model before the old one goes, so that its delegates never
    // look at a deleted model.
    std::unique_ptr<MixerModel> previous = std::move(mixerModel_);
    mixerModel_ = std::move(model);
    // The rows are connected before the view receives the model, so no request from it can go
    // unheard.
    for (int row = 0; row < mixerModel_->rowCount(); ++row)
        ConnectSection(row);
    if (qmlObject_)
        qmlObject_->setProperty(mixer_view::kMixerModel, QVariant::fromValue<QObject*>(mixerModel_.get()));
}

std::unique_ptr<MixerTrackItem> MixerControllerTY::ReadTrack(uint16_t id, const QString& name)
{
    auto item = std::make_unique<MixerTrackItem>();
    item->trackId = id;
    item->isMuted = player_->GetTrackIsMuted(id);
    item->isSoloed = player_->GetTrackIsSoloed(id);
    // Maps 0..127 to -1..1: 0 gives -1.0, 127 gives 1.0 and 64 gives about 0.008.
    // panTrackRequested does the reverse.
    item->pan = static_cast<float>(player_->GetTrackPan(id) / kByteMax * 2.0 - 1.0);
    // Undoes DbToByte, then applies the fader's scale. Byte 64 gives ln(64 / 127) = -0.685,
    // divided by 0.0575 is -11.9 dB, and exp(-11.9 / 25) is about 0.62. Byte 0 passes through
    // minus infinity and ends as 0.
    item->volumeScaledDb =
        static_cast<float>(std::exp(std::log(player_->GetTrackVolume(id) / kByteMax) / kByteCurve / kFaderDbPerLn));
    item->instrument = player_->GetTrackProgramId(id);
    item->instrumentModel = id == kDrumTrackId ? drumKits_.get() : melodicInstruments_.get();
    item->name = name;
    return item;
}

void MixerControllerTY::ConnectSection(int row)
{
    MixerTracksModel* tracks = mixerModel_->SectionAt(row)->GetTracksModel();
    connect(tracks, &MixerTracksModel::instrumentTrackRequested, this, &MixerControllerTY::instrumentTrackRequested,
            Qt::UniqueConnection);
    connect(tracks, &MixerTracksModel::muteTrackRequested, this, &MixerControllerTY::muteTrackRequested,
            Qt::UniqueConnection);
    connect(tracks, &MixerTracksModel::panTrackRequested, this, &MixerControllerTY::panTrackRequested,
            Qt::UniqueConnection);
    connect(tracks, &MixerTracksModel::soloTrackRequested, this, &MixerControllerTY::soloTrackRequested,
            Qt::UniqueConnection);
    connect(tracks, &MixerTracksModel::volumeTrackRequested, this, &MixerControllerTY::volumeTrackRequested,
            Qt::UniqueConnection);
    // These two signals belong to the whole model, yet this method runs once per section.
    // Qt::UniqueConnection drops the repeats; without it two sections would make each section
    // request run twice.
    connect(mixerModel_.get(), &MixerModel::muteSectionRequested, this, &MixerControllerTY::muteSectionRequested_,
            Qt::UniqueConnection);
    connect(mixerModel_.get(), &MixerModel::soloSectionRequested, this, &MixerControllerTY::soloSectionRequested_,
            Qt::UniqueConnection);
}

template <typename Update>
void MixerControllerTY::RefreshSectionOf_(int trackId, Update&& update)
{
    // A track that no section holds is passed over silently; the player has its new value by then.
    const int row = mixerModel_->FindSectionOfTrack(trackId);
    if (row == -1)
        return;
    update(*mixerModel_->SectionAt(row));
    mixerModel_->AnnounceRow(row);
}

// Writes to the player but not to the track item; muteSectionRequested_ sets the item's flag
// itself and passes false for refreshSection.
void MixerControllerTY::MuteTrack(int trackId, bool value, bool refreshSection)
{
    player_->SetTrackIsMuted(static_cast<uint16_t>(trackId), value);
    if (refreshSection)
        RefreshSectionOf_(trackId, [](MixerSectionItem& section) { section.SetIsMuted(section.AllTracksMuted()); });
}

// Sets the track's solo flag, then recomputes for the tracks of all sections whether another solo
// silences them. With tracks 1, 2 and 3, soloing 2 marks 1 and 3 as muted by another solo;
// releasing 2 leaves no solo and clears the mark on all three.
void MixerControllerTY::SoloTrack(int trackId, bool value, bool refreshSection)
{
    player_->SetTrackIsSoloed(static_cast<uint16_t>(trackId), value);
    std::vector<uint16_t> ids;
    for (int row = 0; row < mixerModel_->rowCount(); ++row) {
        const MixerTracksModel* tracks = mixerModel_->SectionAt(row)->GetTracksModel();
        for (int track = 0; track < tracks->rowCount(); ++track)
            ids.push_back(static_cast<uint16_t>(tracks->TrackAt(track).trackId));
    }
    // Must follow the change above, since releasing one solo may leave others standing. A newly
    // set solo answers the question without asking the player.
    const bool anySolo =
        value || std::any_of(ids.begin(), ids.end(), [this](uint16_t id) { return player_->GetTrackIsSoloed(id); });
    for (const uint16_t id : ids)
        player_->SetTrackIsMutedByOtherSolo(id, !player_->GetTrackIsSoloed(id) && anySolo);
    if (refreshSection)
        RefreshSectionOf_(trackId, [](MixerSectionItem& section) { section.SetIsSolo(section.AllTracksSoloed()); });
}

void MixerControllerTY::instrumentTrackRequested(int trackId, int value)
{
    // ToByte limits the program number too: 200 would be sent as 127, not wrapped to 72.
    Guarded_([&] { player_->SetTrackProgramId(static_cast<uint16_t>(trackId), ToByte(value)); });
}

void MixerControllerTY::muteTrackRequested(int trackId, bool value)
{
    Guarded_([&] { MuteTrack(trackId, value, true); });
}

void MixerControllerTY::soloTrackRequested(int trackId, bool value)
{
    Guarded_([&] { SoloTrack(trackId, value, true); });
}

void MixerControllerTY::panTrackRequested(int trackId, double value)
{
    // The centre, 0.0, gives 63.5 and is sent as 63; values beyond -1..1 end at 0 or 127.
    Guarded_([&] { player_->SetTrackPan(static_cast<uint16_t>(trackId), ToByte((value + 1.0) * 0.5 * kByteMax)); });
}

void MixerControllerTY::volumeTrackRequested(int trackId, double linearVolume)
{
    // The view sends a linear factor here, not the scaled value ReadTrack gives it: 0.5 is -6.02
    // dB and byte 89. A factor of 0 gives 0, and a negative one gives NaN, which ToByte also turns
    // into 0.
    Guarded_([&] { player_->SetTrackVolume(static_cast<uint16_t>(trackId), DbToByte(20.0 * std::log10(linearVolume))); });
}

void MixerControllerTY::onClickVolumeSet_(double valueDB)
{
    Guarded_([&] {
        player_->SetClickVolume(DbToByte(valueDB));
        // Without settings the new volume still applies, but is not stored.
        if (!settings_)
            return;
        // Stored as a linear factor, the form ConnectQml reads back: -20 dB is stored as 0.1.
        settings_->SetClickVolumeLinear(std::pow(10.0, valueDB / 20.0));
        if (!settings_->Save())
            emit error("The click volume could not be saved: " + settings_->SaveError(), kMixerError.toStdString());
    });
}

void MixerControllerTY::onTempoScaleSet_(double value)
{
    Guarded_([&] {
        // The value is a change in percent: 0 keeps the tempo, 25 gives 1.25 and -50 gives 0.5.
        player_->SetTempoScale(value * 0.01 + 1.0);
        player_->UpdateOnce();
    });
}

void MixerControllerTY::onTransposeSet_(double value)
{
    Guarded_([&] {
        // Fractions are dropped towards zero: 1.9 becomes 1 and -2.7 becomes -2.
        player_->SetTransposition(static_cast<int>(std::trunc(value)));
        player_->UpdateOnce();
    });
}

void MixerControllerTY::onResetClicked_()
{
    Guarded_([&] {
        // The reset comes first, because the rebuild below reads its values back from the player.
        player_->ResetMixerToDefaultSettings();
        // The rows the view still shows point at the old lists until the new model
        // has taken their place.
        const auto previousLists = std::make_pair(melodicInstruments_, drumKits_);
        BuildInstrumentModels();
        BuildMixerModel();
    });
}

template <typename Apply>
void MixerControllerTY::ApplyToSection_(int index, const char* refusal, const char* title, Apply&& apply)
{
    // Refused before Guarded_, so a bad index reports an error without announcing a change of the
    // mix.
    if (index < 0 || index >= mixerModel_->rowCount()) {
        emit error(refusal, title);
        return;
    }
    Guarded_([&] {
        MixerTracksModel* tracks = mixerModel_->SectionAt(index)->GetTracksModel();
        // Each row is announced as soon as it is done, so if a later track throws, the view has
        // been told of the earlier ones.
        for (int row = 0; row < tracks->rowCount(); ++row) {
            if (apply(tracks->TrackAt(row)))
                tracks->AnnounceRow(row);
        }
    });
}

void MixerControllerTY::muteSectionRequested_(int index, bool value)
{
    // Every track is sent, also one that already has the value.
    ApplyToSection_(index, "A section mute request was issued for a section that does not exist.",
                    "Error Muting Section", [&](MixerTrackItem& item) {
                        MuteTrack(item.trackId, value, false);
                        item.isMuted = value;
                        return true;
                    });
}

void MixerControllerTY::soloSectionRequested_(int index, bool value)
{
    // Only the tracks whose flag changes are sent.
    ApplyToSection_(index, "A section solo request was issued for a section that does not exist.",
                    "Error Soloing Section", [&](MixerTrackItem& item) {
                        if (item.isSoloed == value)
                            return false;
                        // Each call recomputes the silencing of all tracks. Releasing 1 and then 2
                        // first marks 1 as muted by the solo of 2, then clears both, so the last
                        // call leaves the right state.
                        SoloTrack(item.trackId, value, false);
                        item.isSoloed = value;
                        return true;
                    });
}

} // namespace vell::qt
