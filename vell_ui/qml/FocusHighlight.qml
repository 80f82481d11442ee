import QtQuick

// A translucent blue wash over the control that has the keyboard focus. The user
// fills the control with it and binds visible to the control's activeFocus.
Item {
    VellTheme { id: theme }

    Rectangle {
        anchors.fill: parent
        color: theme.default_selected_color_intense
        border.width: 1
        border.color: "transparent"
        opacity: 0.7
    }
}
