import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import QtQuick.Controls.impl

// A tab of CustomTabBar: a tinted icon and a caption, bold when selected, open at the
// bottom so that the selected tab merges with the pane below. It derives from the
// controls library's tab button, not from this library's TabButton.
Basic.TabButton {
    id: control

    property url source
    property bool isSelected: Basic.TabBar.tabBar !== null && Basic.TabBar.tabBar.currentIndex === Basic.TabBar.index
    property bool showHoverEffect: false
    property real iconScale: 1.0
    property color selectedColor: "transparent"
    property color hoverColor: "dimgray"
    readonly property alias toolTip: tip

    text: qsTr("Tab")
    // A hidden tab takes no room in the bar.
    width: visible ? Math.floor(contentItem.implicitWidth * 1.3) : 0
    font.bold: isSelected

    VellTheme { id: theme }

    TextMetrics {
        id: captionMetrics
        font: theme.default_font
        text: control.text
    }

    contentItem: Item {
        implicitHeight: Math.floor(caption.implicitHeight * 1.5)
        implicitWidth: Math.floor(iconBox.width + 1.2 * captionMetrics.advanceWidth)

        RowLayout {
            anchors.fill: parent
            spacing: 0

            Item { Layout.fillWidth: true }
            Item {
                id: iconBox
                Layout.alignment: Qt.AlignVCenter
                implicitWidth: icon.implicitWidth
                implicitHeight: icon.implicitHeight

                // Tinted on the CPU, once per colour: an effect would need a layer and a shader.
                IconImage {
                    id: icon
                    objectName: "iconOverlay"
                    anchors.fill: parent
                    source: control.source
                    sourceSize.height: caption.implicitHeight * 0.8 * control.iconScale
                    color: !control.enabled ? "dimgray" : (control.isSelected ? "white" : "gray")
                }
            }
            Text {
                id: caption
                objectName: "caption"
                text: control.text
                font: control.font
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: control.isSelected ? theme.tab_selected_text_color : theme.default_text_header_color
            }
            Item { Layout.fillWidth: true }
        }
    }

    background: Rectangle {
        color: control.hovered && control.showHoverEffect ? theme.default_bg_hover_color
             : control.isSelected ? theme.default_bg_color
             : theme.default_bg_unselected_color

        Rectangle {
            objectName: "topStrip"
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: 3
            visible: control.isSelected || control.hovered
            color: control.showHoverEffect && control.hovered && control.isSelected ? "white"
                 : control.isSelected ? control.selectedColor
                 : control.showHoverEffect && control.hovered ? control.hoverColor
                 : "transparent"
        }
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: bottomLightLine.top }
            height: 1
            color: theme.bevel_dark_color
            visible: !control.isSelected
        }
        Rectangle {
            id: bottomLightLine
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 1
            color: theme.bevel_light_color
            visible: !control.isSelected
        }
        BasicBevel { hide_bottom: true }
    }

    VellToolTip {
        id: tip
        delay: 500
        visible: control.hovered && text !== ""
    }
}
