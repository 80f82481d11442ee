#pragma once

#include "vell_audio/PlayerOutputInterface.h"
#include "vell_audio/SampleCountBase.h"

#include <cstdint>
#include <mutex>

namespace vell_audio {

// The player as an output sees it: how much to read before the player's next
// boundary, the reads themselves, and the player's part in stops, jumps,
// attacca and recovery. Frames are content frames; counts asked for and
// answered are at the scale they carry.
class AudioPlayerOutputInterface : public virtual PlayerOutputInterface {
public:
    virtual ~AudioPlayerOutputInterface() = default;

    virtual void AddToSampleIndex(int64_t frames) = 0;
    // Asked with scale 1.0 and the output frames still wanted; the answer's
    // scaled count never exceeds them, and 0 means nothing can be read now.
    virtual SampleCountBase<> GetNextReadSampleCount(SampleCountBase<> wanted) = 0;
    virtual bool GetUserRequestedSeek() = 0;
    virtual bool GetSeekRequestedWhileNotPlay() = 0;
    virtual int64_t GetNextCaesuraSampleIndex(int64_t from) = 0;
    virtual bool GetJumpIsNext() = 0;
    virtual bool GetCutToEndOfSongIsNext() = 0;
    virtual void ProcessLoopEventsAtCurrentTickIndex() = 0;
    virtual int64_t GetSampleIndex() = 0;
    // The output has really stopped.
    virtual void PauseAndClearApproachingStop() = 0;
    // The song ends within the segment being filled; the output stops right after.
    virtual void NotifyApproachingStop() = 0;
    virtual uint32_t GetLastJumpSampleIndex() = 0;
    virtual int64_t GetJumpTargetSampleIndex() = 0;
    // Throws std::out_of_range when there is no next song.
    virtual void LoadNextSongAttacca() = 0;
    virtual bool GetAttaccaHasOccurred() = 0;
    // The output stopped at a caesura; true asks it to play again.
    virtual bool OnCaesuraStop() = 0;
    virtual void NotifyOutputHasStopped() = 0;
    // Held by the output for the whole filling of a segment.
    virtual std::recursive_mutex& GetSeekLock() = 0;
    // Copies up to *ioFrames frames from start without moving the read
    // position; *ioFrames becomes the frames delivered.
    virtual int64_t ReadSamplesAt(int64_t start, int64_t* ioFrames, void* dst) = 0;
    // Copies frames at the read position and moves it; *count becomes what was
    // delivered. Returns the bytes written: 0 when the song's audio has run out.
    virtual int64_t ReadSamples(SampleCountBase<>* count, void* dst) = 0;
    virtual void GetDspFactorsAtCurrentTickIndex(double* tempoScale, int* halfSteps) = 0;
    virtual void GetDspFactorsAtCurrentSampleIndex(double* tempoScale, int* halfSteps) = 0;
    virtual void GetDspFactorsAt(int64_t sampleIndex, double* tempoScale, int* halfSteps) = 0;
    virtual void ResetFilter() {}
    virtual void AdjustNextJumpSampleIndex(int64_t delta) = 0;
    virtual void SkipAheadSamplesOnNextJump(uint32_t frames) = 0;
    // Put the read position back so that a failed read can be repeated; may
    // throw RecoveryReachedEndOfSong.
    virtual void ResetForRecovery(int64_t sampleIndex, int64_t framesDone) = 0;
    // The same, also moving past the failing place.
    virtual void ResetForRecoveryAdvance(int64_t sampleIndex, int64_t framesDone) = 0;
};

} // namespace vell_audio
