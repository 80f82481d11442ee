#pragma once

#include <functional>
#include <string>

namespace pcm_test {

// Real-time measurements on a shared machine: runs attempt (given its number,
// from 1) until one run is undisturbed, at most attempts times. attempt
// returns why its run was disturbed (an underrun, a thread that woke far too
// late), or an empty text for an undisturbed run. Each run set aside is
// printed with its reason. Returns an empty text once a run was undisturbed,
// else a message that lists the reasons of every run: the caller fails with
// it. A real fault shows in every run, so repeating never lets one pass.
std::string RunUndisturbed(int attempts, const std::function<std::string(int)>& attempt);

}  // namespace pcm_test
