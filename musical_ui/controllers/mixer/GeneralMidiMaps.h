#pragma once

#include <QMap>
#include <QString>

// The instrument choices of the mixer, as display name to program number, ordered by
// name code unit by code unit. Built anew on each call.

// The 128 General MIDI melodic programs, counted from 0.
QMap<QString, int> MakeGeneralMidiMap();
// The drum kits of the percussion channel.
QMap<QString, int> MakeDrumKitMap();
