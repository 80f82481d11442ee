import QtQuick
import QtQuick.Controls.Basic
import com.marrowlane.vell_ui

// The small square M and S buttons of the mixer. The checked look follows the owner's
// state; a click only reports itself.
Rectangle {
    id: control

    property string text: "M"
    property bool checked: false
    property color controlColor: "#26a5de"
    property string toolTipText: ""
    readonly property alias hovered: hover.hovered

    signal clicked()

    VellTheme { id: theme }

    implicitWidth: 22
    implicitHeight: 22
    radius: 2
    border.width: 1
    border.color: checked ? controlColor : "#333333"
    color: checked ? Qt.darker(controlColor, 2.5) : "transparent"

    Text {
        id: label
        objectName: "label"
        anchors.centerIn: parent
        text: control.text
        font: theme.small_font
        color: !control.enabled ? "dimgray" : control.checked ? theme.light_text_color : "gray"
    }

    HoverHandler { id: hover }

    TapHandler {
        onTapped: control.clicked()
    }

    VellToolTip {
        delay: 500
        visible: control.hovered && control.toolTipText !== ""
        text: control.toolTipText
    }
}
