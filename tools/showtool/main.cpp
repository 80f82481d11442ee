// showtool: opens a show headless and prints what the libraries see.
#include "Commands.h"

#include "kit/CoutBuffer.h"
#include "sys/WorkerThread.h"
#include "vell_core/IgnoreFileSizeSignal.h"

#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

void PrintUsage(std::ostream& out)
{
    out << "usage: showtool <command> [arguments]\n"
           "       showtool --help\n";
    const auto& commands = showtool::AllCommands();
    if (commands.empty())
        return;
    out << "commands:\n";
    for (const auto& command : commands)
        out << "  " << command.usage << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    // The libraries' console lines are diagnostics here: standard output carries the results.
    kit::CoutBuffer::SendToStandardError();
    vell::IgnoreFileSizeSignal();
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        PrintUsage(std::cout);
        return 0;
    }
    const std::string name = argv[1];
    for (const auto& command : showtool::AllCommands()) {
        if (name != command.name)
            continue;
        try {
            showtool::Arguments args(std::vector<std::string>(argv + 2, argv + argc));
            // A sound device that hung was left at the end, its thread with it.
            return sys::EndIfThreadsLetGo(command.run(args));
        } catch (const showtool::UsageError& e) {
            std::cerr << "showtool: " << e.what() << "\n";
            std::cerr << "usage: showtool " << command.usage << "\n";
            return 2;
        } catch (const std::exception& e) {
            std::cerr << "showtool: " << e.what() << "\n";
            return 1;
        } catch (...) {
            std::cerr << "showtool: unknown failure\n";
            return 1;
        }
    }
    std::cerr << "showtool: unknown command \"" << name << "\"\n";
    PrintUsage(std::cerr);
    return 2;
}
