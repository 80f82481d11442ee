import QtQuick

// A drag handle between two column headings. The user binds the resized column's
// width to desiredWidth. The line is as tall as the placing file's statusLabel.
Item {
    id: handle

    property var controlToLeft: null
    property var controlToFarLeft: null
    property int colSpacing: 3
    property int minWidth: 40
    property int desiredWidth: 40

    // The column width that the handle's position asks for.
    function widthAtHandle() {
        return handle.x - (controlToFarLeft.x + controlToFarLeft.width) - colSpacing + 1
    }

    width: 8
    y: 0
    x: controlToLeft ? controlToLeft.x + controlToLeft.width + colSpacing : 0

    VellTheme { id: theme }

    Rectangle {
        y: 2
        width: 2
        height: statusLabel.height - 4
        color: theme.bevel_light_color
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.SizeHorCursor
        drag.target: handle
        drag.axis: Drag.XAxis
        onMouseXChanged: {
            if (drag.active)
                handle.desiredWidth = Math.min(Math.max(handle.widthAtHandle(), handle.minWidth), 1024)
        }
        // No upper bound once the drag ends.
        onReleased: handle.desiredWidth = Math.max(handle.widthAtHandle(), handle.minWidth)
    }
}
