#pragma once

#include <string>

namespace demo_show {

// Writes the folder "Demo Show" into the output folder, replacing one that is there:
// show data with a Standard MIDI File a song, the change log, the score archive and
// the album artwork, byte for byte the same on every run on one machine. Needs a
// QGuiApplication for drawing text. Failures throw std::exception and leave the
// output folder as it was.
void WriteDemoShow(const std::string& outputFolder);

} // namespace demo_show
