#pragma once

#include "vell_core/ChangeLog.h"
#include "vell_core/Timeline.h"
#include "vell_core/VellEvent.h"

#include <string>

namespace vell_core_detail {

inline constexpr char kNoSongSelected[] = "No song is selected for editing.";
inline constexpr char kNotEditable[] = "This kind of event cannot be edited.";
inline constexpr char kEventNotFound[] = "The event could not be found in the change log.";
inline constexpr char kNoSuchValue[] = "This event has no such value to change.";

// CL::EditorError kNotEditable for a code without an edit name.
void RequireEditableCode(unsigned char code);

// Throws CL::EditorError with the first rule that the event breaks as it would stand
// in the song's log of log, which must not hold the event itself: its range, its
// place in the song's timeline, overlaps with its own kind, its id (only when newId:
// an event that keeps its id may share it with events read so), and its value.
// The value rules keep every saved log readable and spare the next open its repairs.
void CheckEditedEvent(const CL::ChangeLog& log, const std::string& song, const TL::Timeline& timeline,
                      const cmn::VellEvent& event, bool newId);

} // namespace vell_core_detail
