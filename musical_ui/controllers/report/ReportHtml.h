#pragma once

#include "controllers/report/ReportInput.h"

#include <QString>

#include <cstdint>

namespace vell::qt {

// The ticks a report row spans: markers, caesuras and OSC events are points, whose both
// ends are their tick.
uint32_t ReportStartTick(const cmn::VellEvent& event);
uint32_t ReportEndTick(const cmn::VellEvent& event);

// The event report as one HTML text. Images are referred to by icon key ("vell-logo",
// "icon-...", "notehead-N"), which the printing step draws as SVG icons. Every text that
// comes from the show or the change log is escaped, so none of it changes the layout.
QString BuildReportHtml(const ReportInput& input);

} // namespace vell::qt
