/*
 * Listens for reports of the target and the actual tempo and forwards each to the GUI as whole
 * beats per minute, followed by their difference in percent. The latest value of each is kept
 * under lock_, so either report can trigger the calculation.
 */
#include "midi_app_core/TempoDifference.h"

#include "vell_core/CallbackDispatcher.h"
#include "vell_core/GuiDispatcher.h"

#include <cmath>

TempoDifference::TempoDifference()
{
    notify::callbackDispatcher.AddCallback(this, notify::names::reportTargetTempo, [this](void* payload) {
        SetTargetBpm(*static_cast<const double*>(payload));
    });
    notify::callbackDispatcher.AddCallback(this, notify::names::reportActualTempo, [this](void* payload) {
        SetActualBpm(*static_cast<const double*>(payload));
    });
}

TempoDifference::~TempoDifference()
{
    notify::callbackDispatcher.RemoveCallbacksForTarget(this);
}

// The whole report is made under the lock, so that each message pairs the two tempos
// it was computed from.
void TempoDifference::SetTargetBpm(double bpm)
{
    std::lock_guard<std::mutex> lock(lock_);
    targetBpm_ = bpm;
    notify::guiDispatcher.SendStatusTargetTempo(static_cast<int>(std::lround(bpm)));
    CalculateAndSendError();
}

void TempoDifference::SetActualBpm(double bpm)
{
    std::lock_guard<std::mutex> lock(lock_);
    actualBpm_ = bpm;
    notify::guiDispatcher.SendStatusActualTempo(static_cast<int>(std::lround(actualBpm_)));
    CalculateAndSendError();
}

// The caller must hold lock_; the mutex is not recursive, so locking again here would go wrong.
void TempoDifference::CalculateAndSendError()
{
    // Written as a negation so that NaN is turned away along with zero and negative targets, which
    // would spoil the division.
    if (!(targetBpm_ > 0.0))
        return;
    // Uses the unrounded tempos: target 120 and actual 126 give 5, actual 114 gives -5.
    const double percent = (actualBpm_ - targetBpm_) * 100.0 / targetBpm_;
    notify::guiDispatcher.SendStatusTempoDifference(static_cast<int>(std::lround(percent)));
}
