pragma Singleton
import QtQuick
import QtQuick.Controls.Basic
import com.marrowlane.vell_ui

// The parts of controls that show only now and then, made while they show: a window
// holds seventy tool tips and forty focus washes, and made them all at its start.
QtObject {
    // The tool tip a VellToolTip holds, made the first time it is to show. Its box and
    // text are made while it shows.
    readonly property Component toolTip: Component {
        ToolTip {
            id: control

            property Item holder

            text: holder.text
            delay: holder.delay
            timeout: holder.timeout
            visible: holder.visible
            y: isNaN(holder.tipY) ? -implicitHeight - 3 : holder.tipY
            background: null
            contentItem: Loader {
                readonly property string tipText: control.text
                readonly property real leftReach: control.leftPadding
                readonly property real topReach: control.topPadding
                readonly property real rightReach: control.rightPadding
                readonly property real bottomReach: control.bottomPadding

                active: control.visible
                sourceComponent: OnDemandParts.toolTipContent
            }
        }
    }

    // A tool tip's box and text, loaded as its content item by a loader that offers the
    // text as tipText and the tool tip's paddings, over which the box reaches.
    readonly property Component toolTipContent: Component {
        Item {
            id: content

            implicitWidth: label.implicitWidth
            implicitHeight: label.implicitHeight

            VellThemeValues { id: theme }

            Rectangle {
                x: -content.parent.leftReach
                y: -content.parent.topReach
                width: content.width + content.parent.leftReach + content.parent.rightReach
                height: content.height + content.parent.topReach + content.parent.bottomReach
                color: theme.lighter_bg_color_popup
                border.color: theme.light_border_color
            }
            Text {
                id: label
                width: content.width
                height: content.height
                text: content.parent.tipText
                font: theme.default_font
                color: theme.light_text_color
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
