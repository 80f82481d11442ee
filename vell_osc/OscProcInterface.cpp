/*
 * Gives a command sink its default behaviour: a command ignores its arguments and returns, while
 * an error report goes to standard error. A derived sink therefore overrides just the commands it
 * acts on, and one it leaves out passes silently.
 */
#include "vell_osc/OscProcInterface.h"

#include <iostream>

namespace vell::osc {

// An override must repeat the parameter types exactly. Otherwise it hides this function instead of
// replacing it, and the command keeps doing nothing.
void OscProcInterface::Stop(const std::string&, const std::string&) {}
void OscProcInterface::Play(const std::string&, const std::string&) {}
void OscProcInterface::FadeOut(const std::string&, const std::string&, float) {}
void OscProcInterface::FadeTo(const std::string&, const std::string&, float, float, bool) {}
void OscProcInterface::NextSong(const std::string&, const std::string&) {}
void OscProcInterface::PrevSong(const std::string&, const std::string&) {}
void OscProcInterface::PrevMarker(const std::string&, const std::string&) {}
void OscProcInterface::NextMarker(const std::string&, const std::string&) {}
void OscProcInterface::PrevBar(const std::string&, const std::string&) {}
void OscProcInterface::NextBar(const std::string&, const std::string&) {}
void OscProcInterface::PlayheadForward(const std::string&, const std::string&, int) {}
void OscProcInterface::PlayheadBack(const std::string&, const std::string&, int) {}
void OscProcInterface::SetVolume(float) {}
void OscProcInterface::ChangeVolume(const std::string&, const std::string&, float) {}
void OscProcInterface::Advance(const std::string&, const std::string&) {}
void OscProcInterface::Pause(const std::string&, const std::string&) {}
void OscProcInterface::AdvanceEvent(const std::string&, const std::string&, const std::string&) {}

// The detail is the first parameter but is printed second: ReportError("no such show", "Play")
// prints "Play: no such show". Both are strings, so swapped arguments still compile.
void OscProcInterface::ReportError(const std::string& detail, const std::string& summary)
{
    std::cerr << summary << ": " << detail << std::endl;
    std::cerr << "\n";
}

void OscProcInterface::PlaySfx(const std::string&, const std::string&) {}
void OscProcInterface::StopSfx(const std::string&, const std::string&) {}
void OscProcInterface::StopAllSfx(const std::string&) {}
void OscProcInterface::MessageReceived() {}
// Takes the level before the time, whereas FadeTo takes the time before the level; mixing up the
// two orders compiles, as both are numbers.
void OscProcInterface::FadeSfxTo(const std::string&, const std::string&, double, float) {}

} // namespace vell::osc
