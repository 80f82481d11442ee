#pragma once

// Core library value types that travel in Qt signals between the windows and the main
// controller; each is also registered under its name where it is first connected.
#include "vell_core/OutputPath.h"
// Outgoing OSC events.
#include "vell_core/Osc.h"

#include <QMetaType>

Q_DECLARE_METATYPE(CL::OutputPath)
// Outgoing OSC events: from the player's thread to the GUI thread.
Q_DECLARE_METATYPE(CL::Osc)
