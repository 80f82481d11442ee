#pragma once

#include <QString>

#include <string>

namespace demo_show {

// The show's album artwork: a 600 x 600 JPEG of a stage between curtains in a
// spotlight, with the show's name, drawn the same way on every run.
std::string AlbumArtworkJpeg(const QString& showName);

} // namespace demo_show
