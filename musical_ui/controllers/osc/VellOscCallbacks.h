#pragma once

#include "vell_osc/OscProcInterface.h"

#include <QObject>

#include <memory>
#include <string>

class Interface;

namespace vell {

// The program's sink of incoming OSC commands: a command meant for the open show and
// its loaded song becomes a call on the player interface, or a signal that the main
// window controller handles. Commands for another show or song are dropped. The
// sound-effect commands keep their empty defaults. GUI thread only.
class VellOscCallbacks : public QObject, public osc::OscProcInterface {
    Q_OBJECT

public:
    // Keeps the player alive while the sink exists; the show's name is compared with the
    // show part of an address in its sanitised form.
    VellOscCallbacks(std::shared_ptr<Interface> player, const std::string& showName);

    void Stop(const std::string& show, const std::string& song) override;
    // Another song than the loaded one is loaded and played; a failure is reported.
    void Play(const std::string& show, const std::string& song) override;
    void FadeOut(const std::string& show, const std::string& song, float seconds) override;
    void FadeTo(const std::string& show, const std::string& song, float seconds, float level,
                bool gotoNextSong) override;
    void NextSong(const std::string& show, const std::string& song) override;
    void PrevSong(const std::string& show, const std::string& song) override;
    void PrevMarker(const std::string& show, const std::string& song) override;
    void NextMarker(const std::string& show, const std::string& song) override;
    void PrevBar(const std::string& show, const std::string& song) override;
    void NextBar(const std::string& show, const std::string& song) override;
    void PlayheadForward(const std::string& show, const std::string& song, int ticks) override;
    void PlayheadBack(const std::string& show, const std::string& song, int ticks) override;
    // Whatever show and song: the level goes to the player.
    void SetVolume(float level) override;
    void ChangeVolume(const std::string& show, const std::string& song, float change) override;
    void Advance(const std::string& show, const std::string& song) override;
    // Continues a paused song, pauses a playing one.
    void Pause(const std::string& show, const std::string& song) override;
    // Leaves or jumps to the event of the loaded song with that id.
    void AdvanceEvent(const std::string& show, const std::string& song, const std::string& eventId) override;
    void MessageReceived() override;

signals:
    // Milliseconds, at most 10 s.
    void FadeRequested(float fadeTime);
    // targetVolumePercent is the linear gain (1.0 unchanged), not a percentage.
    void FadeToRequested(float fadeTime, float targetVolumePercent, bool gotoNextSong);
    void RequestPlayQueudOscEvents();
    void Notification();
    void NextMarkerRequested();
    void PrevMarkerRequested();
    void NextBarRequested();
    void PrevBarRequested();
    void PlayheadJumpRequested(int ticks);

private:
    bool MatchesShow(const std::string& show) const;
    bool MatchesSong(const std::string& song) const;
    void JumpToTick(unsigned int tick);
    // Both parts name the open show and the loaded song (or none).
    bool Matches_(const std::string& show, const std::string& song) const;

    std::shared_ptr<Interface> player_;
    std::string showName_;
    std::string oscShowName_;
};

} // namespace vell
