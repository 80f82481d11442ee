import QtQuick
import QtQuick.Controls.Basic

// The themed tool tip. Its users set text, delay and visible.
ToolTip {
    id: control

    VellTheme { id: theme }

    contentItem: Text {
        text: control.text
        font: theme.default_font
        color: theme.light_text_color
    }
    background: Rectangle {
        color: theme.lighter_bg_color_popup
        border.color: theme.light_border_color
    }
}
