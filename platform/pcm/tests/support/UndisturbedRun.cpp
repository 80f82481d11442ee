#include "UndisturbedRun.h"

#include <iostream>

namespace pcm_test {

std::string RunUndisturbed(int attempts, const std::function<std::string(int)>& attempt)
{
    std::string reasons;
    for (int run = 1; run <= attempts; ++run) {
        const std::string reason = attempt(run);
        if (reason.empty())
            return "";
        std::cout << "Set aside run " << run << ": " << reason << std::endl;
        reasons += "\n  run " + std::to_string(run) + ": " + reason;
    }
    return "The machine disturbed every one of " + std::to_string(attempts) + " runs:" + reasons;
}

}  // namespace pcm_test
