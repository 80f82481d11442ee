import QtQuick
import QtQuick.Controls.Basic

// A text-only tab of the main window's mode bar, with a strip on top of the selected or
// hovered tab. It reads the theme of the file that places it, under the id theme.
TabButton {
    id: control

    property bool isSelected: TabBar.tabBar !== null && TabBar.tabBar.currentIndex === TabBar.index
    property color selectedColor: "white"
    property color hoverColor: "dimgray"

    text: qsTr("Tab")
    implicitHeight: 35
    width: implicitWidth * 1.2
    font.pixelSize: 14

    contentItem: Text {
        height: control.height
        text: control.text
        font.family: control.font.family
        font.pixelSize: control.font.pixelSize
        font.bold: control.isSelected
        color: !control.enabled ? "dimgray" : (control.isSelected ? "white" : "gray")
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        color: !control.isSelected && control.hovered ? Qt.lighter(theme.default_bg_color, 1.3) : "transparent"

        Rectangle {
            objectName: "topStrip"
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: 3
            visible: control.isSelected || control.hovered
            color: control.isSelected ? control.selectedColor : control.hoverColor
        }
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.NoButton
            cursorShape: control.hovered && !control.isSelected ? Qt.PointingHandCursor : Qt.ArrowCursor
        }
    }
}
