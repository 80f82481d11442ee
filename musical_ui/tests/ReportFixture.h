#pragma once

// The event report's fixture, written with the core library's editor on top of
// DemoShowCopy::AddEditingEvents: a marker with HTML characters 120 ticks after a beat
// and an OSC message with them in song "1", a cut inside the first beat of song "2", and
// song "10" without events.
#include "player_core/Interface.h"
#include "vell_core/Cut.h"
#include "vell_core/Editor.h"
#include "vell_core/Marker.h"
#include "vell_core/Osc.h"

#include <cstdint>

namespace report_fixture {

// Song "1": 4/4, 480 ticks a beat; the marker lies 120 ticks after the beat at 4320.
constexpr uint32_t kMarkerBeat = 4320;
constexpr uint32_t kMarkerTick = kMarkerBeat + 120;
constexpr uint32_t kOscTick = 6720;
constexpr uint32_t kCutTick = 100;

inline void AddReportEdits(Interface& player)
{
    CL::Editor& editor = *player.GetChangeLogEditor();
    editor.SelectSongLogForEditing("1");
    editor.AddEvent(CL::Marker(kMarkerTick, "A<B & C", "report.marker"));
    editor.AddEvent(CL::Osc(kOscTick, CL::OscProperties("/x<y>", "lx"), "report.osc"));
    editor.SelectSongLogForEditing("2");
    editor.AddEvent(CL::Cut(kCutTick, 1920, "report.cut"));
    editor.SelectSongLogForEditing("10");
    for (const auto& event : player.GetChangeLogPanelEvents("10"))
        editor.DeleteEvent(*event);
    for (const auto& marker : player.GetMarkersUnique("10"))
        editor.DeleteEvent(*marker);
}

} // namespace report_fixture
