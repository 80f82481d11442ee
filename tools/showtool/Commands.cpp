#include "Commands.h"

namespace showtool {

// Each command lives in its own <Name>Command.cpp and is listed here.
const std::vector<Command>& AllCommands()
{
    static const std::vector<Command> commands = {
    };
    return commands;
}

} // namespace showtool
