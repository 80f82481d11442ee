/*
 * Starts the program by handing MusicalApp a TessalyPlayerFactory as its product.
 */
#include "tessaly2/TessalyApp.h"

#include "tessaly2/TessalyPlayerFactory.h"

#include <memory>

namespace vell::qt {

TessalyApp::TessalyApp(int& argc, char** argv) : MusicalApp(argc, argv, std::make_unique<TessalyPlayerFactory>()) {}

} // namespace vell::qt
