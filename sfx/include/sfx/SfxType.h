/*
 * Sorts effects into three kinds with fixed integer values, printable to streams.
 */
#pragma once

#include <ostream>

namespace vell::audio {

enum class SfxType : int {
    AMBIENT = 0,
    PRIMARY = 1,
    USER_PROVIDED = 2,
};

std::ostream& operator<<(std::ostream& out, const SfxType& type);

} // namespace vell::audio
