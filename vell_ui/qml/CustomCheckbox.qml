import QtQuick
import QtQuick.Controls.Basic

// The themed check box of the dialogs: a rounded white box that turns steelblue with a
// white tick, and a coloured caption.
CheckBox {
    id: control

    property string checkboxTextStr: ""
    property string checkboxTextColor: String(theme.default_text_color)

    text: "<font color='" + checkboxTextColor + "'>" + checkboxTextStr + "</font>"
    font: theme.default_font

    VellTheme { id: theme }

    FocusHighlight {
        z: -100
        visible: control.activeFocus
    }

    indicator: Item {
        implicitWidth: 22
        implicitHeight: 22
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2

        Rectangle {
            anchors.fill: parent
            radius: 3
            color: control.checked ? "steelblue" : "white"
            border.width: 2
            border.color: control.activeFocus ? "steelblue" : "transparent"
        }
        Canvas {
            anchors.fill: parent
            visible: control.checked
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.strokeStyle = "white"
                ctx.lineWidth = 2
                ctx.beginPath()
                ctx.moveTo(0.2 * width, 0.5 * height)
                ctx.lineTo(0.4 * width, 0.7 * height)
                ctx.lineTo(0.8 * width, 0.3 * height)
                ctx.stroke()
            }
        }
    }

    contentItem: Text {
        text: control.text
        font: control.font
        textFormat: Text.StyledText
        leftPadding: control.indicator.width + control.spacing
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
    }
}
