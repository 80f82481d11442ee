#pragma once

#include <string>

namespace vell::osc {

// The sink of decoded OSC commands. show and song are the show and song parts of the
// address, empty when it names none. Every operation has a default, so a sink overrides
// only what it handles: all do nothing except ReportError.
class OscProcInterface {
public:
    virtual ~OscProcInterface() = default;

    virtual void Stop(const std::string& show, const std::string& song);
    virtual void Play(const std::string& show, const std::string& song);
    virtual void FadeOut(const std::string& show, const std::string& song, float seconds);
    // level: linear gain.
    virtual void FadeTo(const std::string& show, const std::string& song, float seconds, float level,
                        bool gotoNextSong);
    virtual void NextSong(const std::string& show, const std::string& song);
    virtual void PrevSong(const std::string& show, const std::string& song);
    virtual void PrevMarker(const std::string& show, const std::string& song);
    virtual void NextMarker(const std::string& show, const std::string& song);
    virtual void PrevBar(const std::string& show, const std::string& song);
    virtual void NextBar(const std::string& show, const std::string& song);
    virtual void PlayheadForward(const std::string& show, const std::string& song, int ticks);
    virtual void PlayheadBack(const std::string& show, const std::string& song, int ticks);
    // level: linear gain.
    virtual void SetVolume(float level);
    // change: decibels, negative to lower.
    virtual void ChangeVolume(const std::string& show, const std::string& song, float change);
    virtual void Advance(const std::string& show, const std::string& song);
    virtual void Pause(const std::string& show, const std::string& song);
    virtual void AdvanceEvent(const std::string& show, const std::string& song, const std::string& eventId);
    // Standard error: summary, ": ", detail and a flushed line end, then an empty line.
    virtual void ReportError(const std::string& detail, const std::string& summary);
    virtual void PlaySfx(const std::string& show, const std::string& name);
    virtual void StopSfx(const std::string& show, const std::string& name);
    virtual void StopAllSfx(const std::string& show);
    // Called first for every message that reaches the dispatcher.
    virtual void MessageReceived();
    virtual void FadeSfxTo(const std::string& show, const std::string& name, double level, float milliseconds);
};

} // namespace vell::osc
