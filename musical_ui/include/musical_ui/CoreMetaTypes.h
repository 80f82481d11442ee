#pragma once

// Core library value types that travel in Qt signals between the windows and the main
// controller; each is also registered under its name where it is first connected.
#include "vell_core/OutputPath.h"

#include <QMetaType>

Q_DECLARE_METATYPE(CL::OutputPath)
