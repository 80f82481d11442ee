/*
 * Ties each command's name to its usage text and its function in a single table. A new command
 * needs its Run function declared in Commands.h and a row here, placed where the usage should list
 * it. The usage lines put options last, yet Arguments::Flag and Arguments::Option find them in any
 * position.
 */
#include "Commands.h"

namespace showtool {

// Each command lives in its own <Name>Command.cpp and is listed here.
const std::vector<Command>& AllCommands()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The usage texts are plain strings: a change to a command's options or defaults must
    // be repeated here, and each name must match the first word of its usage.
    static const std::vector<Command> commands = {
        {"showdata", "showdata <file.showdata>", RunShowData},
        {"changelog", "changelog <file.logdata> [--showdata <file.showdata>]", RunChangeLog},
        {"beats", "beats <file.showdata> <file.logdata> <song> [--written]", RunBeats},
        {"position", "position <file.showdata> <file.logdata> <song> <tick>... [--transpose N] [--tempo-scale X]",
         RunPosition},
        {"midi-ports", "midi-ports", RunMidiPorts},
        {"flow", "flow <file.showdata> <file.logdata> <song> [--continue-at-pass N] [--max-steps N] [--gui]",
         RunFlow},
        {"info", "info <show folder> [--settings <folder>]", RunInfo},
        {"buffers", "buffers <file.showdata> <file.logdata> <song> [--max N]", RunBuffers},
        {"events", "events <show folder> <song> [--for-song]", RunEvents},
        {"reports", "reports <show folder>", RunReports},
        {"versions", "versions <show folder>", RunVersions},
        {"save", "save <show folder> (--new-major | --new-minor | --copy | --version M.m)", RunSave},
        {"bars", "bars <show folder> <song> [--written]", RunBars},
        {"timeline", "timeline <show folder> <song>", RunTimeline},
        {"play",
         "play <show folder> <song> (--render <wav> [--tail <seconds>] | --midi-log <file> [--live <seconds>])\n"
         "       [--operator auto [--hold <seconds>] | --operator none [--max-hold <seconds>]]\n"
         "       an automatic operator (the default) continues a caesura after the hold (2 s), lets an\n"
         "       open vamp go after one pass and leaves a fermata after the hold; with none, a wait for\n"
         "       the operator longer than --max-hold (600 s) ends the play; --live plays in real time\n"
         "       without an operator",
         RunPlay},
    };
    return commands;
}

} // namespace showtool
