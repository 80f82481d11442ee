// The transport and navigation slots of the main window controller, the OSC events held
// until the next start, and the song list and score viewer of the open show.
#include "controllers/main/MusicalMainController.h"

#include "musical_ui/ErrorLogFile.h"
#include "musical_ui/PlayerFactory.h"
#include "musical_ui/ShowManager.h"
#include "controllers/editing/EditController.h"
#include "controllers/main/MusicalMainQml.h"
#include "controllers/score/ScoreViewController.h"

#include "player_core/Interface.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QPointer>
#include <QQuickItem>

#include <cstdint>
#include <exception>
#include <iostream>
#include <limits>

namespace vell::qt {

namespace window = musical_main;

namespace {

constexpr char kPlaybackError[] = "Playback Error";
constexpr double kZoomStep = 0.6;

// Calls a QML function given by its signature, as the names header lists them.
void InvokeBySignature(QObject* object, const char* signature, QGenericArgument first = QGenericArgument(),
                       QGenericArgument second = QGenericArgument())
{
    // Callers such as Zoom_ hand over what they looked up without a check, so a null object must
    // be a quiet no-op.
    if (!object)
        return;
    // indexOfMethod compares text exactly, so the signature is normalised first; otherwise an
    // extra space in it would count as a missing function.
    const int index = object->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature).constData());
    if (index < 0) {
        std::cerr << "No function " << signature << " in " << object->metaObject()->className() << "\n";
        return;
    }
    // A direct call returns after the QML function has run. The arguments only point at the
    // caller's temporaries, so a queued call would not do here.
    object->metaObject()->method(index).invoke(object, Qt::DirectConnection, first, second);
}

} // namespace

void MusicalMainController::PlayQueuedOscCommands()
{
    if (playerInterface_)
        oscCommands_.PlayQueued(*playerInterface_);
}

OscCommandQueue& MusicalMainController::GetOscCommandQueue()
{
    return oscCommands_;
}

ResponsiveMenuController* MusicalMainController::GetMenuController() const
{
    return menu_.get();
}

EditController* MusicalMainController::GetEditController() const
{
    return editController_.get();
}

TimelineController* MusicalMainController::GetTimelineController() const
{
    return timeline_.get();
}

void MusicalMainController::ContinuePlay_()
{
    // The held OSC events go out only after the player has continued. If Continue throws,
    // WithPlayer_ reports it and the queue keeps its events for the next start.
    WithPlayer_([this](Interface& player) {
        player.Continue();
        PlayQueuedOscCommands();
    });
}

void MusicalMainController::ContinueFlow_()
{
    WithPlayer_([this](Interface& player) {
        player.FlowControlExit();
        PlayQueuedOscCommands();
    });
}

void MusicalMainController::PauseToggleSlot_()
{
    PauseToggle_(false);
}

// A paused player starts again with Play: Continue would leave a caesura's hold.
void MusicalMainController::PauseToggle_(bool fadeCompleted)
{
    WithPlayer_([this, fadeCompleted](Interface& player) {
        // A faded player counts as running here even if it no longer reports that it plays, so the
        // toggle pauses it. Only a player that is paused, or neither playing nor faded, goes on to
        // Play.
        if (!player.GetIsPaused() && (player.GetIsPlaying() || player.GetIsFaded())) {
            player.Pause(fadeCompleted);
            return;
        }
        player.Play();
        PlayQueuedOscCommands();
    });
}

void MusicalMainController::Fade_(int fadeTimeMs)
{
    WithPlayer_([this, fadeTimeMs](Interface& player) {
        // Milliseconds become seconds in floating point: 1500 gives 1.5, where a whole-number
        // division would give 1. The completion asks for the next song without stopping the
        // player.
        if (player.GetIsPlaying())
            player.Fade(FadeCompletion_(true, false), static_cast<float>(fadeTimeMs / 1000.0));
    });
}

void MusicalMainController::FadeToStop_(int fadeTimeMs)
{
    WithPlayer_([this, fadeTimeMs](Interface& player) {
        // This differs from Fade_ only in the second flag, which makes FinishFade_ stop the player
        // once the end of the fade has been signalled.
        if (player.GetIsPlaying())
            player.Fade(FadeCompletion_(true, true), static_cast<float>(fadeTimeMs / 1000.0));
    });
}

void MusicalMainController::FadeTo_(int fadeTimeMs, double targetVolumerPercent)
{
    WithPlayer_([this, fadeTimeMs, targetVolumerPercent](Interface& player) {
        // Unlike the two fades above, this one is passed on whether or not the player is playing,
        // and its completion asks neither for the next song nor for a stop.
        player.FadeTo(FadeCompletion_(false, false), static_cast<float>(fadeTimeMs / 1000.0),
                      static_cast<float>(targetVolumerPercent));
    });
}

void MusicalMainController::FadeComplete_(bool gotoNextSong)
{
    WithPlayer_([gotoNextSong](Interface& player) {
        // The request alone does not change the song: the player must still report that it is
        // faded. The test comes before CancelFade, which follows in both cases.
        if (player.GetIsFaded() && gotoNextSong)
            player.NextSong();
        player.CancelFade();
    });
}

void MusicalMainController::NextSong_()
{
    WithPlayer_([this](Interface& player) {
        // The queue is emptied before the move, so events held for the old position are not sent
        // at the next start, not even when the move itself fails.
        onClearOscQueue();
        player.NextSong();
    });
}

void MusicalMainController::PrevSong_()
{
    WithPlayer_([this](Interface& player) {
        onClearOscQueue();
        player.PrevSong();
    });
}

void MusicalMainController::JumpToBar_(QString barNum)
{
    WithPlayer_([this, &barNum](Interface& player) {
        onClearOscQueue();
        // The result is signalled only when the seek returns; with no player, or after an
        // exception, no result is sent. Capturing barNum by reference is fine because WithPlayer_
        // runs the action before it returns.
        emit JumpToBarResult(player.SeekToBar(barNum.toStdString()));
    });
}

void MusicalMainController::JumpToBarStartRequested()
{
    InvokeBySignature(qmlObject_, window::kStartJumpToBar);
}

void MusicalMainController::SeekNextBarRequested_()
{
    // The seek goes through the show holder; WithPlayer_ serves here for its null check and its
    // error report.
    WithPlayer_([this](Interface&) { showHolder_->GetInterface()->SeekToNextMeasure(); });
}

void MusicalMainController::SeekPrevBarRequested_()
{
    WithPlayer_([this](Interface&) { showHolder_->GetInterface()->SeekToPreviousMeasure(); });
}

void MusicalMainController::SeekNextMarkerRequested_()
{
    WithPlayer_([this](Interface&) { showHolder_->GetInterface()->SeekRight(); });
}

void MusicalMainController::SeekPrevMarkerRequested_()
{
    WithPlayer_([this](Interface&) { showHolder_->GetInterface()->SeekLeft(); });
}

// Ticks are unsigned: a step back past the start stops at 0, one past the last tick
// at the last.
void MusicalMainController::JumpPlayheadByTicks_(int tickDelta)
{
    WithPlayer_([tickDelta](Interface& player) {
        // Remembered before the pause, so that only a player that was playing is started again;
        // one that stood still is only moved.
        const bool played = player.GetIsPlaying();
        if (played)
            player.Pause(false);
        // The sum is made in 64 bits so that it can go below zero: tick 100 with a delta of -480
        // gives -380 and is held at 0, where 32 unsigned bits would wrap to 4294966916.
        const int64_t target = static_cast<int64_t>(player.GetTickIndex()) + tickDelta;
        constexpr int64_t kLastTick = std::numeric_limits<uint32_t>::max();
        player.Seek(static_cast<uint32_t>(target < 0 ? 0 : (target > kLastTick ? kLastTick : target)));
        if (played)
            player.Play();
    });
}

void MusicalMainController::ZoomInRequested_()
{
    Zoom_(window::kZoomin);
}

void MusicalMainController::ZoomOutRequested_()
{
    Zoom_(window::kZoomout);
}

void MusicalMainController::onAttaccaStageChanged(std::string songNumber, UInt8 state)
{
    // A state the player refused leaves the log as it was.
    WithPlayer_([this, &songNumber, state](Interface& player) {
        player.SetAttacca(songNumber, state);
        if (editController_)
            editController_->SetChangeLogModified();
    });
}

void MusicalMainController::onEnqueueOscCommand(CL::Osc osc, uint32_t delayMs)
{
    try {
        // WithPlayer_ is not used, since it would drop the event when there is no player; the
        // queue is handed the null pointer instead.
        oscCommands_.Enqueue(playerInterface_.get(), osc, delayMs);
    } catch (const std::exception& e) {
        onError(e.what(), kPlaybackError);
    }
}

void MusicalMainController::onClearOscQueue()
{
    oscCommands_.Clear();
}

// The common guard of the transport slots: without a player the action is skipped silently, and a
// std::exception becomes an error message instead of leaving a slot through Qt's event loop. The
// action has finished when this returns, so it may capture the caller's parameters by reference.
void MusicalMainController::WithPlayer_(const std::function<void(Interface& player)>& action)
{
    if (!playerInterface_)
        return;
    try {
        action(*playerInterface_);
    } catch (const std::exception& e) {
        onError(e.what(), kPlaybackError);
    }
}

// Makes the callback that the player runs at the end of a fade. It does no work on the thread that
// calls it: it posts to the application object, so FinishFade_ runs on the application's thread.
// The QPointer is tested only there, because the controller may be gone by the time the posted
// call is handled.
std::function<void()> MusicalMainController::FadeCompletion_(bool gotoNextSong, bool stopAfterwards)
{
    QPointer<MusicalMainController> guard(this);
    return [guard, gotoNextSong, stopAfterwards] {
        try {
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    app,
                    [guard, gotoNextSong, stopAfterwards] {
                        if (guard)
                            guard->FinishFade_(gotoNextSong, stopAfterwards);
                    },
                    Qt::QueuedConnection);
        } catch (...) {
            // Nothing may leave this callback, as its caller is the player, not a slot that could
            // report the error.
            std::cerr << "The end of a fade was lost\n";
        }
    };
}

void MusicalMainController::FinishFade_(bool gotoNextSong, bool stopAfterwards)
{
    // The signal goes out before the stop, so directly connected slots still see the player as the
    // fade left it.
    emit FadeComplete(gotoNextSong);
    if (stopAfterwards)
        WithPlayer_([](Interface& player) { player.Stop(); });
}

void MusicalMainController::Zoom_(const char* function)
{
    QObject* timeline = WindowObject_(window::kTimelineControl);
    // QML functions with untyped parameters take QVariant arguments, so both values are wrapped to
    // match the listed signature.
    InvokeBySignature(timeline, function, Q_ARG(QVariant, QVariant(kZoomStep)), Q_ARG(QVariant, QVariant(true)));
}

void MusicalMainController::CreateScoreViewer_()
{
    auto* view = qobject_cast<QQuickItem*>(WindowObject_(window::kScoreControl));
    scoreViewer_ = std::make_unique<ScoreViewController>(view, playerInterface_, engine_);
    // The score is read once per show, when its view first shows, so a damaged one is logged once.
    connect(scoreViewer_.get(), &ScoreViewController::damaged, this, [this](const QString& damage) {
        ErrorLogFile(productDescription_->GetDataFolder(), productDescription_->appName.toStdString(),
                     productDescription_->GetVersionText().toStdString())
            .Append(damage.toStdString());
    });
    // Loading comes after the connection above, so that damage found from here on reaches the
    // error log.
    scoreViewer_->LoadPages();
}

} // namespace vell::qt
