import QtQuick
import QtQuick.Controls.Basic

// The themed, always visible scroll bar of every list.
ScrollBar {
    id: control

    policy: ScrollBar.AlwaysOn

    VellTheme { id: theme }

    contentItem: Rectangle {
        color: control.hovered ? theme.default_selected_color : theme.lighter_bg_color_popup

        BasicBevel {}
    }
    background: Rectangle {
        implicitWidth: 20
        height: control.parent ? control.parent.height : implicitHeight
        color: Qt.lighter(theme.default_bg_color, 0.7)
    }
}
