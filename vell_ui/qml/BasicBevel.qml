import QtQuick
import com.marrowlane.vell_ui

// Raised edge for the rectangle it is placed in: light left and top, dark right and
// bottom, in shades of that rectangle's colour; the bottom line lies just below it.
BevelLines {
    bevel_dark_color: Qt.lighter(parent.color, 0.9)
    bevel_light_color: Qt.lighter(parent.color, 1.3)
}
