#pragma once

#include <QFont>

namespace demo_show {

// A font sized in pixels, so drawings come out the same size whatever the screen.
inline QFont PixelFont(const char* family, int pixels, bool bold = false, bool italic = false)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

} // namespace demo_show
