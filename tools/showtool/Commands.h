#pragma once

#include "Arguments.h"

#include <vector>

namespace showtool {

// One command of the tool: its name, its usage line and what it does.
// run returns the exit status (0 success, 1 refused or failed); it throws
// UsageError for a wrong command line and std::exception for a failure.
struct Command {
    const char* name;
    const char* usage;
    int (*run)(Arguments& args);
};

int RunShowData(Arguments& args);
int RunChangeLog(Arguments& args);
int RunBeats(Arguments& args);
int RunPosition(Arguments& args);
int RunMidiPorts(Arguments& args);
int RunFlow(Arguments& args);
int RunInfo(Arguments& args);
int RunBuffers(Arguments& args);
int RunEvents(Arguments& args);
int RunReports(Arguments& args);
int RunVersions(Arguments& args);
int RunSave(Arguments& args);
int RunBars(Arguments& args);
int RunTimeline(Arguments& args);
int RunPlay(Arguments& args);

// Every command, in the order the usage lists them.
const std::vector<Command>& AllCommands();

} // namespace showtool
