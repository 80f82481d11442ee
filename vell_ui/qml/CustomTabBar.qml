import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts

// The tab strip above a pane of the editing panel: tabs on the unselected background, the
// rest of the strip filled, and a bevelled bottom edge that is open under the current tab
// so that it merges with the pane below.
Item {
    id: root

    default property alias contents: bar.contentData
    property alias currentIndex: bar.currentIndex

    implicitHeight: Math.floor(row.implicitHeight)

    VellTheme { id: theme }

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 0

        TabBar {
            id: bar
            Layout.fillHeight: true
            spacing: 0
            font: theme.default_font
            currentIndex: 4

            background: Rectangle {
                color: theme.default_bg_unselected_color
            }
        }
        Rectangle {
            objectName: "filler"
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: theme.default_bg_unselected_color

            Rectangle {
                anchors { left: parent.left; right: parent.right; bottom: fillerLightLine.top }
                height: theme.bevel_width
                color: theme.bevel_dark_color
            }
            Rectangle {
                id: fillerLightLine
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: theme.bevel_width
                color: theme.bevel_light_color
            }
        }
    }

    Rectangle {
        objectName: "leftBottomLine"
        x: 0
        y: root.height - height
        width: bar.currentItem ? bar.currentItem.x : 0
        height: 1
        color: theme.bevel_light_color
        visible: bar.currentItem !== null
    }
    Rectangle {
        objectName: "rightBottomLine"
        readonly property real tabEnd: bar.currentItem ? bar.currentItem.x + bar.currentItem.width : 0
        x: tabEnd
        y: root.height - height
        width: bar.contentWidth - tabEnd + 1
        height: 1
        color: theme.bevel_light_color
        visible: bar.currentItem !== null
    }
}
