import QtQuick

// Recessed edge for the rectangle it is placed in: dark left and top, light right and
// bottom. Three lines lie just outside the area, so a clipping parent shows only the
// inner top line. Each hide_ flag hides the line that stands where BasicBevel's
// line of that name would be.
Item {
    id: bevel

    property int bevel_width: 1
    property color bevel_dark_color: Qt.lighter(parent.color, 0.9)
    property color bevel_light_color: Qt.lighter(parent.color, 1.3)
    property bool hide_left: false
    property bool hide_top: false
    property bool hide_bottom: false
    property color bgcolor: "white"
    property bool bgvisible: false

    anchors.fill: parent

    VellTheme { id: theme }

    Rectangle {
        anchors.fill: parent
        color: bevel.bgcolor
        visible: bevel.bgvisible
    }
    Rectangle {
        objectName: "leftLine"
        anchors { right: parent.left; top: parent.top; bottom: parent.bottom }
        width: theme.bevel_width
        color: bevel.bevel_dark_color
    }
    Rectangle {
        objectName: "rightLine"
        anchors { left: parent.right; top: parent.top; bottom: parent.bottom }
        width: theme.bevel_width
        color: bevel.bevel_light_color
        visible: !bevel.hide_left
    }
    Rectangle {
        objectName: "bottomLine"
        anchors { left: parent.left; right: parent.right; top: parent.bottom }
        height: theme.bevel_width
        color: bevel.bevel_light_color
        visible: !bevel.hide_top
    }
    Rectangle {
        objectName: "topLine"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: bevel.bevel_width
        color: bevel.bevel_dark_color
        visible: !bevel.hide_bottom
    }
}
