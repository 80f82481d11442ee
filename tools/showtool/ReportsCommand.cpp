/*
 * Prints what opening a show had to repair or warn about: the count and description of the
 * inverted events, then two reports under headings.
 */
#include "Commands.h"
#include "TemporarySettingsFolder.h"

#include "harness/HeadlessInterface.h"

#include <iostream>
#include <string>

namespace showtool {
namespace {

// A report under its heading; an empty report says so.
void PrintReport(const char* heading, const std::string& text)
{
    // Only the placeholder adds its own line end; a report is printed exactly as it comes.
    std::cout << heading << "\n" << (text.empty() ? "(none)\n" : text);
}

} // namespace

int RunReports(Arguments& args)
{
    args.CheckNoneLeft(1);
    const std::string folder = args.Positional(0, "show folder");

    // Declared before the show so that it is destroyed after it.
    TemporarySettingsFolder settings;
    HeadlessInterface show(folder, settings.Path());
    std::cout << "inverted events repaired: " << show.GetInvertedLoopEventCount() << "\n"
              << show.GetInvertedLoopEventDescription();
    PrintReport("modified click edits:", show.GetModifiedClickEditLog());
    PrintReport("tempo-scale warnings:", show.GetTempoScaleWarnings());
    return 0;
}

} // namespace showtool
