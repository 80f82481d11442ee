#pragma once

#include "vell_audio/AudioPlayerOutputInterface.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// A player over songs of interleaved 16-bit stereo frames held in memory, with
// a script of attacca, caesuras, jumps, DSP factors and failing reads, that
// records what the output asks of it. Every operation takes the player's own
// mutex, so tests may read the record while the output's threads run.
class ScriptedPlayer final : public vell_audio::AudioPlayerOutputInterface {
public:
    // Reads stop at from; the next read starts at to. Each is taken once, in order.
    struct Jump {
        int64_t from = 0;
        int64_t to = 0;
        bool seen = true;            // the read that ends at it is told that a jump is next
        bool vampRepeatOrCut = true; // no crossfade after it
    };

    struct Script {
        bool attacca = false;          // the first song continues into the second
        bool loop = false;             // the first song plays on from its start forever
        int64_t caesuraAt = -1;        // reads stop at it; a caesura is pending once the read index reaches it
        bool playAgainAfterCaesura = false;
        int64_t mostFramesPerRead = 0; // 0: as many as asked
        std::set<int> failingReadCalls; // calls of ReadSamples (from 1) that throw std::runtime_error
        bool readThrowsEndOfSong = false;     // the failing reads throw RecoveryReachedEndOfSong instead
        bool recoveryReachesEndOfSong = false; // ResetForRecovery and ResetForRecoveryAdvance throw it
        std::function<void()> whenStopped;    // called when the output has really stopped
        std::vector<Jump> jumps;
        double tempoScale = 1.0;
        int halfSteps = 0;
    };

    ScriptedPlayer(std::vector<std::vector<int16_t>> songs, Script script);

    // The operations called so far, in order, by name.
    std::vector<std::string> Events();
    int Count(const std::string& event);
    int64_t FramesRead();
    // A minute without the condition means a hang, which cannot be joined:
    // the run ends with a message naming what was awaited and what happened.
    void WaitUntil(const std::function<bool()>& condition, const std::string& what = "a condition");

    // The player's side of a seek: moves the read position.
    void SeekTo(int64_t frame);
    // A caesura is pending from now on, wherever the read position is.
    void PendCaesura();
    // A seek while not playing: the next read is told so.
    void SeekWhileStopped(int64_t frame);
    void SetDspFactors(double tempoScale, int halfSteps);

    // PlayerOutputInterface
    bool HasPendingCaesura() override;
    bool CurrentSongIsAttacca() override;
    void GUINotifyCaesura() override { Record_("GUINotifyCaesura"); }
    void ResetPlayer() override {}
    bool GetJump() override;
    void ClearJump() override;
    bool GetJumpForVampRepeatOrCut() override;
    bool GetFermataCanceledCaesura() override { return false; }
    void Play() override { Record_("Play"); }

    // AudioPlayerOutputInterface
    void AddToSampleIndex(int64_t frames) override;
    vell_audio::SampleCountBase<> GetNextReadSampleCount(vell_audio::SampleCountBase<> wanted) override;
    bool GetUserRequestedSeek() override { return false; }
    bool GetSeekRequestedWhileNotPlay() override;
    int64_t GetNextCaesuraSampleIndex(int64_t) override { return 0; }
    bool GetJumpIsNext() override;
    bool GetCutToEndOfSongIsNext() override { return false; }
    // Takes the next jump once the read position has reached it.
    void ProcessLoopEventsAtCurrentTickIndex() override;
    int64_t GetSampleIndex() override;
    void PauseAndClearApproachingStop() override;
    void NotifyApproachingStop() override { Record_("NotifyApproachingStop"); }
    uint32_t GetLastJumpSampleIndex() override;
    int64_t GetJumpTargetSampleIndex() override;
    void LoadNextSongAttacca() override;
    bool GetAttaccaHasOccurred() override { return false; }
    bool OnCaesuraStop() override;
    void NotifyOutputHasStopped() override { Record_("NotifyOutputHasStopped"); }
    std::recursive_mutex& GetSeekLock() override { return seekLock_; }
    int64_t ReadSamplesAt(int64_t start, int64_t* ioFrames, void* dst) override;
    int64_t ReadSamples(vell_audio::SampleCountBase<>* count, void* dst) override;
    void GetDspFactorsAtCurrentTickIndex(double* tempoScale, int* halfSteps) override;
    void GetDspFactorsAtCurrentSampleIndex(double* tempoScale, int* halfSteps) override;
    void GetDspFactorsAt(int64_t, double* tempoScale, int* halfSteps) override;
    void AdjustNextJumpSampleIndex(int64_t delta) override;
    void SkipAheadSamplesOnNextJump(uint32_t frames) override;
    void ResetForRecovery(int64_t sampleIndex, int64_t framesDone) override;
    void ResetForRecoveryAdvance(int64_t sampleIndex, int64_t framesDone) override;

private:
    void Record_(const std::string& event);
    // Unlocks and wakes the waiters.
    void Changed_(std::unique_lock<std::mutex>& lock);
    int64_t SongFrames_() const;
    void Reset_(const std::string& event, int64_t sampleIndex);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::recursive_mutex seekLock_;
    const std::vector<std::vector<int16_t>> songs_;
    Script script_;
    size_t song_ = 0;
    int64_t index_ = 0;
    int64_t framesRead_ = 0;
    bool caesuraPending_ = false;
    int readCalls_ = 0;
    size_t nextJump_ = 0;
    int64_t skipAhead_ = 0;
    bool jumpIsNext_ = false;
    bool jumped_ = false;
    bool jumpForVampRepeatOrCut_ = false;
    int64_t lastJumpFrom_ = 0;
    bool seekWhileStopped_ = false;
    uint64_t generation_ = 0;
    std::vector<std::string> events_;
};
