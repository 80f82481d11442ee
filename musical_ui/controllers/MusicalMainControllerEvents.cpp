// The player-event bridge of the main window controller: the players report on their own
// threads; the window is changed only on the GUI thread.
#include "musical_ui/controllers/MusicalMainController.h"

#include "musical_ui/PlayerFactory.h"
#include "musical_ui/controllers/EditController.h"
#include "musical_ui/controllers/MixerController.h"
#include "musical_ui/controllers/MusicalMainQml.h"
#include "musical_ui/controllers/ScoreViewController.h"
#include "musical_ui/controllers/TimelineController.h"

#include <QMetaObject>

#include <cstdint>
#include <exception>
#include <iostream>

namespace vell::qt {

namespace window = musical_main;

namespace {

// The ids the controller registers the kinds with, as the window's handling knows them.
enum PlayerEventKind {
    // A kind takes effect only when it is both registered in RegisterPlayerEvents_ and given a
    // case in HandlePlayerEvent; a kind that is only registered ends in the default branch and is
    // dropped.
    kPlaybackStarted = 0,
    kPlaybackStopped = 1,
    kPlaybackPaused = 2,
    kPlaybackFading = 3,
    kStatusFlowControl = 4,
    kKey = 5,
    kTempo = 6,
    kMeter = 7,
    kTransposition = 8,
    kTempoScale = 9,
    kBarBeat = 10,
    kMarker = 11,
    kPageNum = 12,
    kPlayhead = 13,
    kSongTitle = 14,
    kSongLoaded = 15,
    kLearnedMidiCommand = 16,
    kMidiCommandCanceled = 17,
    kMidiNotification = 18,
    kVampOn = 19,
    kVampOff = 20,
    kStatusVolume = 21,
};

// Arrives as the text of a flow control status and means that the label is to be emptied. The
// match is exact and case-sensitive.
constexpr char kClearPickupBeat[] = "ClearPickupBeat";

} // namespace

void MusicalMainController::RegisterPlayerEvents_()
{
    // Set ahead of the registrations, because PostPlayerEvent drops whatever arrives while this is
    // false.
    windowPresent_ = true;
    // The controller's own pointer travels as the context, and PlayerEventCallback casts it back
    // to this exact type.
    eventObserver_.SetCallbackFunc(&MusicalMainController::PlayerEventCallback, this);
    eventObserver_.PageNum(kPageNum);
    eventObserver_.Playhead(kPlayhead);
    eventObserver_.PlaybackStarted(kPlaybackStarted);
    eventObserver_.PlaybackStopped(kPlaybackStopped);
    eventObserver_.PlaybackPaused(kPlaybackPaused);
    eventObserver_.PlaybackFading(kPlaybackFading);
    eventObserver_.Key(kKey);
    eventObserver_.Tempo(kTempo);
    eventObserver_.Meter(kMeter);
    eventObserver_.Transposition(kTransposition);
    eventObserver_.TempoScale(kTempoScale);
    eventObserver_.VampOn(kVampOn);
    eventObserver_.VampOff(kVampOff);
    eventObserver_.BarBeat(kBarBeat);
    eventObserver_.SongTitle(kSongTitle);
    eventObserver_.SongLoaded(kSongLoaded);
    eventObserver_.StatusFlowControl(kStatusFlowControl);
    eventObserver_.MidiNotification(kMidiNotification);
    eventObserver_.LearnedMIDICommand(kLearnedMidiCommand);
    eventObserver_.MIDICommandCanceled(kMidiCommandCanceled);
    eventObserver_.StatusVolume(kStatusVolume);
    eventObserver_.Marker(kMarker);
}

// Called from timing threads: nothing may escape.
void MusicalMainController::PlayerEventCallback(int id, int value, const char* text, void* context)
{
    try {
        static_cast<MusicalMainController*>(context)->PostPlayerEvent(id, value, text);
    } catch (...) {
        std::cerr << "Player event " << id << " was lost\n";
    }
}

// The sender's text is valid only during the call, so it is copied here. The queued call
// is bound to the controller: it is discarded when the controller goes.
void MusicalMainController::PostPlayerEvent(int id, int value, const char* text)
{
    // Tested on the sender's thread. An event that arrives without a window is dropped, not kept
    // for later.
    if (!windowPresent_)
        return;
    // A null text becomes an empty string, so the handlers need no null check.
    QString copy = QString::fromUtf8(text ? text : "");
    // Queued even when the sender is already on the GUI thread, so the handling never runs inside
    // the player's call. Events posted by one thread are handled in the order they were posted.
    QMetaObject::invokeMethod(
        this, [this, id, value, copy = std::move(copy)] { HandlePlayerEvent(id, value, copy.trimmed()); },
        Qt::QueuedConnection);
}

// Runs from the event loop with the text already trimmed. A standard exception from a handler is
// logged with the event's id and ends only that event; the ones queued behind it are still
// handled.
void MusicalMainController::HandlePlayerEvent(int id, int value, const QString& text)
{
    try {
        switch (id) {
        case kPlaybackStarted:
            emit PlayStarted();
            break;
        case kPlaybackStopped:
            emit Stopped();
            break;
        case kPlaybackPaused:
            emit Paused();
            break;
        case kPlaybackFading:
            emit Fading();
            break;
        case kStatusFlowControl:
            SetFlowControlStatus_(value, text);
            break;
        case kKey:
            SetWindowProperty_(window::kKey, text);
            break;
        case kTempo:
            SetWindowProperty_(window::kTempo, text);
            break;
        case kMeter:
            SetWindowProperty_(window::kMeter, text);
            break;
        case kTransposition:
            // The number itself is shown here; the event's text is ignored.
            SetWindowProperty_(window::kTranspose, QString::number(value));
            break;
        case kTempoScale:
            SetWindowProperty_(window::kTempoScale, text);
            break;
        case kBarBeat:
            // The beat is the last two characters and the measure the first four, so "0012.03"
            // gives "03" and "0012". Both are counted after trimming, and a text shorter than that
            // is taken whole.
            SetWindowProperty_(window::kBeat, text.right(2));
            SetWindowProperty_(window::kMeasure, text.left(4));
            break;
        case kSongTitle:
            SetWindowProperty_(window::kSongTitle, text);
            break;
        case kPageNum:
            // The score view, the timeline and the edit controller may each be absent; their
            // events then pass without effect.
            if (scoreViewer_)
                scoreViewer_->SetCurrentPage(static_cast<uint32_t>(value));
            break;
        case kMarker:
            if (editController_)
                editController_->SetPassedMarker(static_cast<uint32_t>(value));
            break;
        case kPlayhead:
            if (timeline_)
                timeline_->SetPlayheadPosition(value);
            break;
        case kSongLoaded:
            // The timeline and the edit controller get the song before the mixer is rebuilt. If
            // one of them throws, the steps after it are skipped for this song.
            if (timeline_)
                timeline_->LoadSong(text.toStdString());
            if (editController_)
                editController_->OnSongLoaded(text.toStdString());
            OnSongLoaded_();
            break;
        case kLearnedMidiCommand: {
            // Made unsigned so that the shifts bring in zeros, even for a negative value.
            const auto bits = static_cast<uint32_t>(value);
            // Three bytes are packed into the value, and the middle one is split into its halves,
            // the upper half staying in place. For example 0x019340 gives 0x01, 0x90, 0x03 and
            // 0x40.
            emit MidiLearned((bits >> 16) & 0xFF, (bits >> 8) & 0xF0, (bits >> 8) & 0x0F, bits & 0xFF);
            break;
        }
        case kMidiCommandCanceled:
            emit MidiUnlearned(value);
            break;
        case kMidiNotification:
            HighlightMidiNotice();
            break;
        case kVampOn:
            SetContinueHighlight(true);
            break;
        case kVampOff:
            SetContinueHighlight(false);
            break;
        case kStatusVolume:
            // The value comes in thousandths: 750 becomes 0.75. The divisor is a double so that
            // the fraction is kept.
            SetWindowProperty_(window::kVolumeLevelPercent, value / 1000.0);
            break;
        default:
            // Other ids are not ours.
            break;
        }
    } catch (const std::exception& e) {
        std::cerr << "Player event " << id << " failed: " << e.what() << "\n";
    }
}

void MusicalMainController::SetContinueHighlight(bool highlight)
{
    SetWindowProperty_(window::kHighlightContinueButton, highlight);
}

void MusicalMainController::HighlightMidiNotice()
{
    // The function is looked up by name in the QML object at run time, so renaming it there must
    // be matched here; the compiler does not notice a difference.
    if (QObject* banner = WindowObject_(window::kStatusBannerControl))
        QMetaObject::invokeMethod(banner, "highlightMidiNotice");
}

void MusicalMainController::HighlightOscNotice()
{
    if (QObject* banner = WindowObject_(window::kStatusBannerControl))
        QMetaObject::invokeMethod(banner, "highlightOscNotice");
}

// The text is taken by value because it may be emptied here before the label, the number and the
// colour are all derived from it.
void MusicalMainController::SetFlowControlStatus_(int value, QString text)
{
    if (text == QLatin1String(kClearPickupBeat))
        text.clear();
    SetWindowProperty_(window::kFlowControlLabel, text);
    // The number is shown only beside a text and only when it is not zero: "Vamp" with 3 shows
    // "3", with 0 nothing.
    SetWindowProperty_(window::kFlowControlValue, text.isEmpty() || value == 0 ? QString() : QString::number(value));

    const QString lower = text.toLower();
    const char* colour = "#333";
    // The first word found decides, so a text with both "skip" and "repeat" gets the colour for
    // "skip".
    if (lower.contains(QLatin1String("skip")))
        colour = "#6e3493";
    else if (lower.contains(QLatin1String("repeat")))
        colour = "#DAA520";
    else if (lower.contains(QLatin1String("vamp")))
        colour = "#00BFFF";
    else if (lower.contains(QLatin1String("caesura")))
        colour = "#DC143C";
    // Written on every status, so an emptied or unmatched text brings the default colour back.
    SetWindowProperty_(window::kFlowControlBackgroundColor, QString::fromLatin1(colour));
}

// A new mixer controller for every loaded song; the old one goes only once the new one
// exists.
void MusicalMainController::OnSongLoaded_()
{
    // When the product shows no mixer, or the window has no mixer item, the function returns early
    // and mixer_ keeps what it held.
    if (!productDescription_->showMixer)
        return;
    QObject* mixerItem = WindowObject_(window::kMixerControl);
    if (!mixerItem)
        return;
    std::unique_ptr<QmlController> mixer =
        productDescription_->CreateMixerController(mixerItem, engine_, playerInterface_, generalSettings_);
    if (mixer)
        connect(mixer.get(), &QmlController::error, this, &MusicalMainController::onError);
    // The cast gives null for a missing controller or one of another type, and then no change
    // starts the save timer. Starting a running QTimer restarts its interval, so changes in quick
    // succession put the timeout off.
    if (auto* mix = qobject_cast<MixerController*>(mixer.get()))
        connect(mix, &MixerController::MixChanged, &mixerSaveTimer_, qOverload<>(&QTimer::start));
    // If no controller was created, this leaves mixer_ empty.
    mixer_ = std::move(mixer);
}

} // namespace vell::qt
