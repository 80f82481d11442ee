import QtQuick
import com.marrowlane.vell_ui

// A round status lamp: on or off, or sky blue while something is being learned.
Rectangle {
    id: lamp

    property bool value: false
    property int size: 16
    property bool learning: false

    width: size
    height: size
    radius: size / 2
    color: learning ? "#87CEEB" : (value ? theme.on_indicator_color : theme.off_indicator_color)

    VellTheme { id: theme }
}
