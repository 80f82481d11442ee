import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Controls.impl

// A plain icon-and-caption tab. Files that import this module after the controls get it
// for an unqualified TabButton.
Basic.TabButton {
    id: control

    property url source
    property int imageMargin: 5
    property bool isSelected: Basic.TabBar.tabBar !== null && Basic.TabBar.tabBar.currentIndex === Basic.TabBar.index

    text: qsTr("Tab")
    width: implicitWidth * 1.2
    font.bold: true

    VellTheme { id: theme }

    contentItem: Item {
        implicitHeight: caption.implicitHeight
        implicitWidth: caption.implicitWidth + icon.width + control.imageMargin

        Image {
            id: icon
            anchors.verticalCenter: parent.verticalCenter
            source: control.source
            sourceSize.height: caption.implicitHeight * 0.8
        }
        // The icon greyed, over it while the tab is disabled; tinted on the CPU, once per
        // colour: an effect would need a layer and a shader.
        IconImage {
            objectName: "iconOverlay"
            anchors.fill: icon
            source: icon.source
            sourceSize: icon.sourceSize
            color: "gray"
            visible: !control.enabled
        }
        Text {
            id: caption
            objectName: "caption"
            x: icon.width + control.imageMargin
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            font: control.font
            horizontalAlignment: Text.AlignHCenter
            color: control.isSelected ? theme.tab_selected_text_color : theme.default_text_header_color
        }
    }

    background: Rectangle {
        color: control.hovered ? theme.default_bg_hover_color
             : control.isSelected ? theme.default_bg_color
             : theme.default_bg_unselected_color

        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: lightLine.top }
            height: 1
            color: theme.bevel_dark_color
            visible: !control.isSelected
        }
        Rectangle {
            id: lightLine
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 1
            color: theme.bevel_light_color
            visible: !control.isSelected
        }
        BasicBevel {}
    }
}
