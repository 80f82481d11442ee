#pragma once

// A stepping player that records the transport calls that reach it, in order, with the
// thread each ran on; a call can be made to throw. The interface over it is the headless
// one with this player in place of its own.
#include "harness/HeadlessInterface.h"
#include "harness/SteppingPlayer.h"
#include "player_core/gui/GuiUpdateInstance.h"

#include <functional>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

class RecordingPlayer : public SteppingPlayer {
public:
    using SteppingPlayer::SteppingPlayer;

    struct Call {
        std::string text;
        std::thread::id thread;
    };

    std::vector<std::string> Calls() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> texts;
        for (const Call& call : calls_)
            texts.push_back(call.text);
        return texts;
    }
    std::vector<Call> CallsWithThreads() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }
    void Forget()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.clear();
    }
    std::function<void()> TakeFadeCallback()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::move(fadeDone_);
    }

    // The call whose text starts with this throws std::runtime_error("boom").
    std::string throwOn;
    // Runs at every recorded call, after it is recorded.
    std::function<void(const std::string&)> onCall;

    void Play() override { Record("Play", [this] { SteppingPlayer::Play(); }); }
    void Pause(bool flag) override
    {
        Record(flag ? "Pause(true)" : "Pause(false)", [this, flag] { SteppingPlayer::Pause(flag); });
    }
    void Continue() override { Record("Continue", [] {}); }
    void FlowControlExit() override { Record("FlowControlExit", [] {}); }
    // The operator's stop reaches the player as a stop with reset.
    void StopAndReset() override { Record("Stop", [this] { SteppingPlayer::StopAndReset(); }); }
    void Seek(uint32_t tick) override
    {
        Record("Seek(" + std::to_string(tick) + ")", [this, tick] { SteppingPlayer::Seek(tick); });
    }
    void SeekLeft() override { Record("SeekLeft", [] {}); }
    void SeekRight() override { Record("SeekRight", [] {}); }
    void SeekToNextMeasure() override { Record("SeekToNextMeasure", [] {}); }
    void SeekToPreviousMeasure() override { Record("SeekToPreviousMeasure", [] {}); }
    bool NextSong() override
    {
        bool last = false;
        Record("NextSong", [this, &last] { last = SteppingPlayer::NextSong(); });
        return last;
    }
    void PreviousSong() override { Record("PrevSong", [this] { SteppingPlayer::PreviousSong(); }); }
    void LoadSong(const std::string& songNumber) override
    {
        Record("LoadSong(" + songNumber + ")", [this, &songNumber] { SteppingPlayer::LoadSong(songNumber); });
    }
    void SetAttaccaState(const std::string& songNumber, uint8_t state) override
    {
        Record("SetAttacca(" + songNumber + "," + std::to_string(state) + ")",
               [this, &songNumber, state] { SteppingPlayer::SetAttaccaState(songNumber, state); });
    }
    void Fade(std::function<void()> onDone, float seconds) override
    {
        std::ostringstream text;
        text << "Fade(" << seconds << ")";
        Record(text.str(), [this, &onDone] { fadeDone_ = std::move(onDone); });
    }
    void FadeTo(std::function<void()> onDone, float seconds, float level) override
    {
        std::ostringstream text;
        text << "FadeTo(" << seconds << "," << level << ")";
        Record(text.str(), [this, &onDone] { fadeDone_ = std::move(onDone); });
    }
    void CancelFade(bool immediately) override
    {
        Record("CancelFade", [this, immediately] { SteppingPlayer::CancelFade(immediately); });
    }

private:
    // Only the calls from outside count: a next song that loads the song is one call.
    void Record(const std::string& text, const std::function<void()>& action)
    {
        if (depth_ > 0) {
            action();
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            calls_.push_back(Call{text, std::this_thread::get_id()});
        }
        if (!throwOn.empty() && text.rfind(throwOn, 0) == 0)
            throw std::runtime_error("boom");
        ++depth_;
        try {
            action();
        } catch (...) {
            --depth_;
            throw;
        }
        --depth_;
        if (onCall)
            onCall(text);
    }

    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    std::function<void()> fadeDone_;
    int depth_ = 0;
};

// The headless interface with the recording player. Without a GUI feed the playhead is
// the flow control's, which a seek sets.
class RecordingPlayerInterface : public HeadlessInterface {
public:
    RecordingPlayerInterface(const std::string& showFolder, const std::string& settingsFolder)
        : HeadlessInterface(showFolder, settingsFolder), recorder_(showFolder, GetShowData())
    {
        gui::ResetGuiUpdateIfInstalled(&GetFeed());
        recorder_.LoadSong(GetSongNamesBySongNumber().begin()->first);
        recorder_.Forget();
    }

    RecordingPlayer& Recorder() { return recorder_; }

protected:
    Player& GetPlayer() override { return recorder_; }

private:
    RecordingPlayer recorder_;
};
