import QtQuick
import QtQuick.Controls.Basic

// The separator line of the application menus.
MenuSeparator {
    VellTheme { id: theme }

    contentItem: Rectangle {
        implicitHeight: 1
        color: theme.light_border_color
    }
    background: Rectangle {
        implicitHeight: 8
        color: theme.lighter_bg_color_popup
    }
}
