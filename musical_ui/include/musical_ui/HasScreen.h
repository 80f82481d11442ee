#pragma once

namespace vell::qt {

// Whether the application's platform shows windows to somebody: not the platforms of
// tests and headless runs (offscreen, minimal), where nobody could close a box and no
// window is drawn on a screen. Needs the application.
bool HasScreen();

} // namespace vell::qt
