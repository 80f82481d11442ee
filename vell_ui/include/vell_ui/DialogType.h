#pragma once

#include <QString>

namespace vell::qt {

// The window "type" of a dialog kind code: 0 "error", 1 "warning", anything else "info".
QString DialogTypeName(int type);

} // namespace vell::qt
