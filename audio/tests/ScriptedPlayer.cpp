/*
 * Plays songs from memory to an audio output as a script dictates, and logs calls made on it.
 * GetNextReadSampleCount shortens a read so that it ends at the song's end, a caesura or a jump;
 * ReadSamples then copies frames and advances index_, and ProcessLoopEventsAtCurrentTickIndex
 * takes the jump once index_ has reached it. One mutex guards the position, the flags and the log,
 * and Changed_ wakes a test blocked in WaitUntil.
 */
#include "ScriptedPlayer.h"

#include "vell_audio/RecoveryReachedEndOfSong.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

ScriptedPlayer::ScriptedPlayer(std::vector<std::vector<int16_t>> songs, Script script)
    : songs_(std::move(songs)), script_(std::move(script))
{
}

std::vector<std::string> ScriptedPlayer::Events()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
}

int ScriptedPlayer::Count(const std::string& event)
{
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(std::count(events_.begin(), events_.end(), event));
}

int64_t ScriptedPlayer::FramesRead()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return framesRead_;
}

void ScriptedPlayer::WaitUntil(const std::function<bool()>& condition, const std::string& what)
{
    // One deadline serves the whole wait, so wakeups that leave the condition unmet do not extend
    // it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // The condition may ask the player itself, so it runs unlocked; a
        // change meanwhile moves the generation on and is not missed.
        const uint64_t seen = generation_;
        lock.unlock();
        const bool met = condition();
        lock.lock();
        if (met)
            return;
        if (!changed_.wait_until(lock, deadline, [&] { return generation_ != seen; })) {
            std::string happened;
            for (const std::string& event : events_)
                happened += " " + event;
            std::fprintf(stderr, "hang: waited a minute for %s; %lld frames read; events:%s\n", what.c_str(),
                         static_cast<long long>(framesRead_), happened.c_str());
            std::abort();
        }
    }
}

// The lock must be held on entry and is gone on return, so callers touch no guarded state
// afterwards. SeekTo, SeekWhileStopped, PendCaesura, SetDspFactors and ClearJump do not come
// through here: a WaitUntil condition that depends on them alone is not checked again until
// something else changes.
void ScriptedPlayer::Changed_(std::unique_lock<std::mutex>& lock)
{
    ++generation_;
    lock.unlock();
    changed_.notify_all();
}

void ScriptedPlayer::Record_(const std::string& event)
{
    std::unique_lock<std::mutex> lock(mutex_);
    events_.push_back(event);
    Changed_(lock);
}

// Takes no lock, so the caller must hold mutex_. A frame is two samples, left and right.
int64_t ScriptedPlayer::SongFrames_() const
{
    return static_cast<int64_t>(songs_[song_].size() / 2);
}

void ScriptedPlayer::SeekTo(int64_t frame)
{
    std::lock_guard<std::mutex> lock(mutex_);
    index_ = std::clamp<int64_t>(frame, 0, SongFrames_());
}

void ScriptedPlayer::PendCaesura()
{
    std::lock_guard<std::mutex> lock(mutex_);
    caesuraPending_ = true;
}

bool ScriptedPlayer::HasPendingCaesura()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return caesuraPending_ || (script_.caesuraAt >= 0 && index_ >= script_.caesuraAt);
}

bool ScriptedPlayer::CurrentSongIsAttacca()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // False from the second song on, so one attacca is announced even when more songs follow.
    return script_.attacca && song_ == 0;
}

void ScriptedPlayer::AddToSampleIndex(int64_t frames)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // Not clamped, unlike SeekTo: from beyond the end a read delivers nothing, or starts over at
    // frame 0 when the song loops.
    index_ += frames;
    Changed_(lock);
}

vell_audio::SampleCountBase<> ScriptedPlayer::GetNextReadSampleCount(vell_audio::SampleCountBase<> wanted)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Content frames, at whatever tempo scale they are asked for.
    int64_t frames = wanted.GetUnscaled();
    if (!script_.loop)
        frames = std::min(frames, SongFrames_() - index_);
    if (script_.caesuraAt >= 0)
        frames = std::min(frames, script_.caesuraAt - index_);
    if (script_.mostFramesPerRead > 0)
        frames = std::min(frames, script_.mostFramesPerRead);
    jumpIsNext_ = false;
    // With index_ at 900 and a jump from 1000, a wish for 500 frames is cut to 100. The comparison
    // includes equality so that a read of exactly 100, which needs no cut, still announces the
    // jump.
    if (nextJump_ < script_.jumps.size() && script_.jumps[nextJump_].from - index_ <= frames) {
        frames = script_.jumps[nextJump_].from - index_;
        jumpIsNext_ = script_.jumps[nextJump_].seen;
    }
    // The limits turn negative once index_ lies beyond the caesura or the jump.
    frames = std::max<int64_t>(frames, 0);
    // The caller's own count goes back untouched to keep its fraction: 3.75 content frames read as
    // 4 and would be rebuilt as exactly 4.
    if (frames >= wanted.GetUnscaled())
        return wanted;
    return vell_audio::SampleCountBase<>(frames, wanted.GetScale());
}

void ScriptedPlayer::ProcessLoopEventsAtCurrentTickIndex()
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (nextJump_ >= script_.jumps.size() || index_ < script_.jumps[nextJump_].from)
        return;
    // Moving nextJump_ on makes each jump happen once; a single call takes one jump at most.
    const Jump& jump = script_.jumps[nextJump_++];
    lastJumpFrom_ = jump.from;
    // A jump to 5000 with 200 frames to skip resumes at 5200. The skip is then cleared so that
    // later jumps land on their own targets.
    index_ = jump.to + skipAhead_;
    skipAhead_ = 0;
    jumped_ = true;
    jumpForVampRepeatOrCut_ = jump.vampRepeatOrCut;
    events_.push_back("Jump");
    Changed_(lock);
}

bool ScriptedPlayer::GetJump()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return jumped_;
}

// Both the jump and the seek made while stopped stay visible until this call. jumpIsNext_ is left
// alone, as GetNextReadSampleCount works it out anew for every read.
void ScriptedPlayer::ClearJump()
{
    std::lock_guard<std::mutex> lock(mutex_);
    jumped_ = false;
    jumpForVampRepeatOrCut_ = false;
    seekWhileStopped_ = false;
}

bool ScriptedPlayer::GetJumpForVampRepeatOrCut()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return jumpForVampRepeatOrCut_;
}

bool ScriptedPlayer::GetJumpIsNext()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return jumpIsNext_;
}

bool ScriptedPlayer::GetSeekRequestedWhileNotPlay()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return seekWhileStopped_;
}

uint32_t ScriptedPlayer::GetLastJumpSampleIndex()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<uint32_t>(lastJumpFrom_);
}

int64_t ScriptedPlayer::GetJumpTargetSampleIndex()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Refers to the jump still to come, so the answer changes as soon as one is taken. Zero stands
    // for no jump left but is also a possible target.
    return nextJump_ < script_.jumps.size() ? script_.jumps[nextJump_].to : 0;
}

void ScriptedPlayer::AdjustNextJumpSampleIndex(int64_t delta)
{
    std::unique_lock<std::mutex> lock(mutex_);
    events_.push_back("AdjustNextJumpSampleIndex " + std::to_string(delta));
    // Moves only where the pending jump leaves the song, not where it lands. The call is logged
    // even when no jump is left.
    if (nextJump_ < script_.jumps.size())
        script_.jumps[nextJump_].from += delta;
    Changed_(lock);
}

void ScriptedPlayer::SkipAheadSamplesOnNextJump(uint32_t frames)
{
    std::unique_lock<std::mutex> lock(mutex_);
    events_.push_back("SkipAheadSamplesOnNextJump " + std::to_string(frames));
    // Replaces an earlier skip that no jump has used yet; the two do not add up.
    skipAhead_ = frames;
    Changed_(lock);
}

void ScriptedPlayer::SeekWhileStopped(int64_t frame)
{
    std::lock_guard<std::mutex> lock(mutex_);
    index_ = std::clamp<int64_t>(frame, 0, SongFrames_());
    seekWhileStopped_ = true;
}

void ScriptedPlayer::SetDspFactors(double tempoScale, int halfSteps)
{
    std::lock_guard<std::mutex> lock(mutex_);
    script_.tempoScale = tempoScale;
    script_.halfSteps = halfSteps;
}

void ScriptedPlayer::PauseAndClearApproachingStop()
{
    // Called without the mutex, so the callback may ask the player itself. It runs before the
    // event is logged, so whoever waits for the event knows that the callback has returned.
    if (script_.whenStopped)
        script_.whenStopped();
    Record_("PauseAndClearApproachingStop");
}

int64_t ScriptedPlayer::GetSampleIndex()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return index_;
}

void ScriptedPlayer::LoadNextSongAttacca()
{
    std::unique_lock<std::mutex> lock(mutex_);
    events_.push_back("LoadNextSongAttacca");
    if (song_ + 1 >= songs_.size())
        throw std::out_of_range("no next song");
    ++song_;
    index_ = 0;
    Changed_(lock);
}

bool ScriptedPlayer::OnCaesuraStop()
{
    std::unique_lock<std::mutex> lock(mutex_);
    events_.push_back("OnCaesuraStop");
    // Switches the scripted caesura off. Otherwise index_, still standing at it, would limit every
    // further read to zero frames.
    script_.caesuraAt = -1;
    caesuraPending_ = false;
    // Copied while the lock is held, because Changed_ releases it.
    const bool playAgain = script_.playAgainAfterCaesura;
    Changed_(lock);
    return playAgain;
}

// Reads at a given place without touching index_, framesRead_ or the count of read calls, so
// scripted failures do not apply. A negative start reads from frame 0.
int64_t ScriptedPlayer::ReadSamplesAt(int64_t start, int64_t* ioFrames, void* dst)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const std::vector<int16_t>& song = songs_[song_];
    auto* out = static_cast<int16_t*>(dst);
    int64_t delivered = 0;
    for (int64_t frame = std::max<int64_t>(start, 0); delivered < *ioFrames; ++frame, ++delivered) {
        // In a looping song of 100 frames, four frames from 98 are 98, 99, 0 and 1.
        if (script_.loop)
            frame %= SongFrames_();
        if (frame >= SongFrames_())
            break;
        out[delivered * 2] = song[static_cast<size_t>(frame * 2)];
        out[delivered * 2 + 1] = song[static_cast<size_t>(frame * 2 + 1)];
    }
    *ioFrames = delivered;
    // The result is in bytes, four to a stereo frame, while ioFrames counts frames.
    return delivered * 4;
}

int64_t ScriptedPlayer::ReadSamples(vell_audio::SampleCountBase<>* count, void* dst)
{
    int64_t delivered = 0;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Failed calls count too, so a retry has the next number and succeeds unless that is
        // scripted as well. A failure leaves index_ and the caller's count as they were.
        ++readCalls_;
        if (script_.failingReadCalls.count(readCalls_) != 0) {
            events_.push_back("ReadFailed");
            if (script_.readThrowsEndOfSong)
                throw RecoveryReachedEndOfSong("recovery reached the end of the song");
            throw std::runtime_error("read failed");
        }
        const std::vector<int16_t>& song = songs_[song_];
        auto* out = static_cast<int16_t*>(dst);
        // Nothing here stops at a caesura or a jump; that depends on the caller keeping to the
        // count from GetNextReadSampleCount.
        for (int64_t wanted = count->GetScaled(); delivered < wanted; ++delivered) {
            // Wraps only when another frame is needed, so after the last frame index_ rests at the
            // song's length.
            if (script_.loop && index_ >= SongFrames_())
                index_ = 0;
            if (index_ >= SongFrames_())
                break;
            out[delivered * 2] = song[static_cast<size_t>(index_ * 2)];
            out[delivered * 2 + 1] = song[static_cast<size_t>(index_ * 2 + 1)];
            ++index_;
        }
        framesRead_ += delivered;
        // Tells the caller how many frames really came, zero at the end of the song.
        count->SetScaled(delivered);
        Changed_(lock);
    }
    return delivered * 4;
}

void ScriptedPlayer::GetDspFactorsAtCurrentTickIndex(double* tempoScale, int* halfSteps)
{
    std::lock_guard<std::mutex> lock(mutex_);
    *tempoScale = script_.tempoScale;
    *halfSteps = script_.halfSteps;
}

void ScriptedPlayer::GetDspFactorsAtCurrentSampleIndex(double* tempoScale, int* halfSteps)
{
    // Must not lock here: the mutex is not recursive and the callee takes it.
    GetDspFactorsAtCurrentTickIndex(tempoScale, halfSteps);
}

void ScriptedPlayer::GetDspFactorsAt(int64_t, double* tempoScale, int* halfSteps)
{
    GetDspFactorsAtCurrentTickIndex(tempoScale, halfSteps);
}

void ScriptedPlayer::Reset_(const std::string& event, int64_t sampleIndex)
{
    std::unique_lock<std::mutex> lock(mutex_);
    events_.push_back(event);
    // Thrown after logging but before the position moves, so a failed recovery shows in Events()
    // and leaves index_ alone.
    if (script_.recoveryReachesEndOfSong)
        throw RecoveryReachedEndOfSong("recovery reached the end of the song");
    index_ = sampleIndex;
    Changed_(lock);
}

void ScriptedPlayer::ResetForRecovery(int64_t sampleIndex, int64_t)
{
    Reset_("ResetForRecovery", sampleIndex);
}

void ScriptedPlayer::ResetForRecoveryAdvance(int64_t sampleIndex, int64_t)
{
    Reset_("ResetForRecoveryAdvance", sampleIndex);
}
