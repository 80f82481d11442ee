/*
 * Turns an output frame count into a content frame index by walking a list of tempo changes.
 * Registered changes are appended, and the walk needs them in content order; a query moves the
 * cached reference past each change its output frame has reached, then extrapolates from there at
 * the scale in force. The scale is content frames per output frame, and 1.0 holds before the first
 * change. An inconsistent reference throws inside, which restarts the walk once from the
 * beginning.
 */
#include "TempoScaleChanges.h"

#include "vell_audio/ReferenceStateError.h"

#include "kit/CoutBuffer.h"

#include <algorithm>
#include <cmath>

namespace vell_audio {

bool TempoScaleChanges::RegisterTempoScale(int64_t sampleIndex, double tempoScale)
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    // The content has gone back behind the reference; RecoveryReset takes the same lock again,
    // which the recursive mutex allows.
    if (sampleIndex < unscaledSampleIndex_)
        RecoveryReset(static_cast<uint32_t>(sampleIndex));
    if (!IsEmpty()) {
        if (tempoScale == changes_.back().tempoScale)
            return false;
        if (sampleIndex == changes_.back().sampleIndex) {
            changes_.back().tempoScale = tempoScale;
            return true;
        }
    }
    changes_.push_back({sampleIndex, tempoScale});
    return true;
}

int64_t TempoScaleChanges::GetUnscaledSampleCount(int64_t scaledIndex) const
{
    return GetUnscaledSampleCount_(scaledIndex, false);
}

void TempoScaleChanges::RecoveryReset(uint32_t sampleIndex)
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    // changesIndex_ may point past the end once the list is shortened, so the walk starts over.
    ResetReference_();
    changes_.erase(std::remove_if(changes_.begin(), changes_.end(),
                                  [&](const TempoScaleChange& change) {
                                      // A change exactly at sampleIndex is kept.
                                      return change.sampleIndex > static_cast<int64_t>(sampleIndex);
                                  }),
                   changes_.end());
}

void TempoScaleChanges::Reset()
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    ResetReference_();
    changes_.clear();
}

void TempoScaleChanges::ResetReference_() const
{
    changesIndex_ = 0;
    unscaledSampleIndex_ = 0;
    scaledSampleIndex_ = 0;
    tempoScale_ = 1.0;
}

// With a single change to 2.0 at content frame 1000, output frame 1500 gives 1000 + 500 x 2 =
// 2000.
int64_t TempoScaleChanges::GetUnscaledSampleCount_(int64_t scaledIndex, bool isRetry) const
{
    std::unique_lock<std::recursive_mutex> lock(lock_);
    try {
        UpdateReferencePoint_(scaledIndex);
        // A negative index fails here on the retry too and ends as 0.
        if (scaledIndex < scaledSampleIndex_)
            throw ReferenceStateError("newScaledSampleIndex is less than the reference.");
        // Counted from the change in force, never from the last query: a
        // reference moved by each query would gather the rounding of every
        // query and drift from the song.
        return unscaledSampleIndex_ +
               std::llround(static_cast<double>(scaledIndex - scaledSampleIndex_) * tempoScale_);
    } catch (const ReferenceStateError& error) {
        if (!isRetry) {
            // A query from before the reference (the output was reset, say)
            // is answered from the start of the changes.
            ResetReference_();
            lock.unlock();
            return GetUnscaledSampleCount_(scaledIndex, true);
        }
        // Written before the reset, so that it shows the failing reference.
        WriteChangesDiagnostic(scaledIndex, error.what());
        ResetReference_();
        return 0;
    }
}

void TempoScaleChanges::UpdateReferencePoint_(int64_t scaledIndex) const
{
    // With every change passed there is nothing to walk; a query from before the reference is then
    // caught by the caller's check and retried.
    if (IsEmpty() || changesIndex_ == changes_.size())
        return;
    if (scaledIndex < scaledSampleIndex_ || changesIndex_ > changes_.size())
        ResetReference_();
    if (changes_[changesIndex_].sampleIndex < unscaledSampleIndex_)
        ResetReference_();
    uint64_t index = changesIndex_;
    for (; index < changes_.size(); ++index) {
        const TempoScaleChange& change = changes_[index];
        // A change at the reference's own frame, such as one at 0, only sets the scale.
        if (change.sampleIndex != unscaledSampleIndex_) {
            if (change.sampleIndex < unscaledSampleIndex_)
                throw ReferenceStateError("This TempoScaleChange does not have an increasing sample index.");
            // From content 1000 played at output 1000 with scale 2.0, a change at content 3000
            // lies at output 2000.
            const int64_t changeScaledIndex =
                std::llround(static_cast<double>(change.sampleIndex - unscaledSampleIndex_) / tempoScale_) +
                scaledSampleIndex_;
            if (scaledIndex < changeScaledIndex)
                break;
            unscaledSampleIndex_ = change.sampleIndex;
            scaledSampleIndex_ = changeScaledIndex;
        }
        tempoScale_ = change.tempoScale;
    }
    changesIndex_ = index;
}

void TempoScaleChanges::WriteChangesDiagnostic(int64_t scaledIndex, const char* error) const
{
    kit::CoutBuffer line;
    line << "[Error] TempoScaleChanges::GetUnscaledSampleCount(" << scaledIndex
         << ") unable to recover from ReferenceStateError: " << error << "\n  References:\n    changesIndex_ = "
         << changesIndex_ << "\n    unscaledSampleIndex_ = " << unscaledSampleIndex_
         << "\n    scaledSampleIndex_ = " << scaledSampleIndex_ << "\n    tempoScale_ = " << tempoScale_
         << "\n  changes_.size() = " << changes_.size() << "\n  last 5 TempoScaleChanges:";
    // Newest first, and fewer when the list is shorter.
    const size_t shown = std::min<size_t>(5, changes_.size());
    for (size_t i = 0; i < shown; ++i) {
        const TempoScaleChange& change = changes_[changes_.size() - 1 - i];
        line << "\n    " << "TempoScaleChange(" << change.sampleIndex << ", " << change.tempoScale << ")";
    }
    line << kit::endl;
}

} // namespace vell_audio
