#pragma once

#include "musical_ui/MusicalApp.h"

namespace vell::qt {

// The application object of this program; its constructor runs the program.
class TessalyApp : public MusicalApp {
public:
    TessalyApp(int& argc, char** argv);
};

} // namespace vell::qt
