#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace vell_audio {

// Which tempo scale played from which content frame on, so that a count of
// frames played by the output can be turned back into a content frame index.
// The answer walks forward from a reference point (a content frame and the
// output frame that played it), which queries move from change to change. Every
// operation is locked: the player's threads query while the fill thread
// records.
class TempoScaleChanges {
public:
    // False when the scale is that of the last change: nothing is recorded.
    // A change at the last change's frame replaces its scale.
    bool RegisterTempoScale(int64_t sampleIndex, double tempoScale);
    // The content frame index played at the output frame index scaledIndex;
    // 0, with a report on the console, when the record cannot answer.
    int64_t GetUnscaledSampleCount(int64_t scaledIndex) const;
    // The song went back to sampleIndex: later changes are forgotten.
    void RecoveryReset(uint32_t sampleIndex);
    void Reset();

private:
    struct TempoScaleChange {
        int64_t sampleIndex;
        double tempoScale;
    };

    int64_t GetUnscaledSampleCount_(int64_t scaledIndex, bool isRetry) const;
    void UpdateReferencePoint_(int64_t scaledIndex) const;
    void ResetReference_() const;
    bool IsEmpty() const { return changes_.empty(); }
    void WriteChangesDiagnostic(int64_t scaledIndex, const char* error) const;

    mutable std::recursive_mutex lock_;
    std::vector<TempoScaleChange> changes_;
    // The reference point: the last change a query has passed.
    mutable uint64_t changesIndex_ = 0;
    mutable int64_t unscaledSampleIndex_ = 0;
    mutable int64_t scaledSampleIndex_ = 0;
    mutable double tempoScale_ = 1.0;
};

} // namespace vell_audio
