#pragma once

#include "vell_core/Click.h"

#include <string>

namespace CL {

// A click edit that the editor changed or removed to meet the click rules: the
// click as it was and why.
struct ModifiedClick {
    Click click;
    std::string reason;
};

} // namespace CL
