pragma Singleton
import QtQuick
import QtQuick.Controls.Basic
import com.marrowlane.vell_ui

// The parts of controls that show only now and then, made when they first show: a window
// holds seventy tool tips and forty focus washes, and made them all at its start.
QtObject {
    // The tool tip a VellToolTip holds, made the first time it is to show: its box over
    // the whole tip, paddings included, and its text.
    readonly property Component toolTip: Component {
        ToolTip {
            id: tip

            property Item holder
            readonly property VellThemeValues theme: VellThemeValues {}

            text: holder.text
            delay: holder.delay
            timeout: holder.timeout
            visible: holder.visible
            y: isNaN(holder.tipY) ? -implicitHeight - 3 : holder.tipY

            background: Rectangle {
                color: tip.theme.lighter_bg_color_popup
                border.color: tip.theme.light_border_color
            }
            contentItem: Text {
                text: tip.text
                font: tip.theme.default_font
                color: tip.theme.light_text_color
            }
        }
    }

    // The translucent blue wash of the control that has the keyboard focus.
    readonly property Component focusWash: Component {
        Rectangle {
            VellThemeValues { id: theme }

            color: theme.default_selected_color_intense
            border.width: 1
            border.color: "transparent"
            opacity: 0.7
        }
    }
}
