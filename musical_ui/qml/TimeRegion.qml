import QtQuick

// An event with a length on the timeline strip (skip, vamp, cut, repeat, transposition,
// tempo scale, click): a coloured box that can be moved, and resized by its two handles,
// while editable. Positions are base units (25 ticks) times the view scale.
Rectangle {
    id: region

    property real viewScale: 1.0
    property color baseColor: "#6e3493"
    property real basePosition: 0
    property real baseWidth: 150
    property bool editable: false
    property bool selected: false
    // The region's x, held while a handle is dragged.
    property real xPos: 0

    signal clicked()
    signal doubleClicked()
    signal dragged(int start, int end, bool adjustLeft, bool adjustRight)
    signal basePositionSet(int pos)
    signal viewScaleSet(double scale)

    function placeRightHandle() {
        rightHandle.x = region.width - 3
        region.xPos = region.x
    }

    onBasePositionSet: (pos) => {
        region.basePosition = pos
        placeRightHandle()
    }
    onViewScaleSet: (scale) => {
        region.viewScale = scale
        placeRightHandle()
    }

    x: basePosition * viewScale
    z: x
    width: baseWidth * viewScale
    height: parent ? parent.height : 50
    opacity: 0.7
    color: baseColor
    border.width: 1
    border.color: Qt.lighter(baseColor, 1.1)
    radius: 3

    Rectangle {
        objectName: "selectionOutline"
        anchors.fill: parent
        color: "transparent"
        border.color: "white"
        border.width: 1
        radius: 3
        opacity: 0.7
        visible: region.selected
    }

    MouseArea {
        id: body
        objectName: "regionBody"

        property bool wasDragged: false

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        preventStealing: true
        drag.target: region.editable ? region : null
        drag.axis: Drag.XAxis
        drag.smoothed: false

        onEntered: region.color = Qt.lighter(region.baseColor, 1.3)
        onExited: region.color = region.baseColor
        onPressed: wasDragged = false
        onPositionChanged: {
            if (drag.active)
                wasDragged = true
            region.placeRightHandle()
        }
        onReleased: {
            if (wasDragged)
                region.dragged(region.x / region.viewScale, (region.x + region.width) / region.viewScale,
                               false, false)
        }
        onClicked: region.clicked()
        onDoubleClicked: region.doubleClicked()
    }

    // The handles follow the pointer in scene coordinates: each sits inside the region
    // that its drag moves or resizes.
    Rectangle {
        id: leftHandle
        objectName: "leftHandle"
        width: 3
        height: parent.height
        color: region.border.color
        radius: 3
        opacity: 0.7

        MouseArea {
            property bool wasDragged: false
            property real pressSceneX: 0
            property real pressX: 0
            property real pressRight: 0

            anchors.fill: parent
            enabled: region.editable
            hoverEnabled: true
            cursorShape: Qt.SplitHCursor
            preventStealing: true

            onPressed: (mouse) => {
                wasDragged = false
                pressSceneX = mapToItem(null, mouse.x, 0).x
                pressX = region.x
                pressRight = rightHandle.x
            }
            onPositionChanged: (mouse) => {
                if (!pressed)
                    return
                const delta = mapToItem(null, mouse.x, 0).x - pressSceneX
                if (delta === 0 && !wasDragged)
                    return
                wasDragged = true
                const offset = Math.min(delta, pressRight - 3)
                rightHandle.x = pressRight - offset
                region.baseWidth = (rightHandle.x + 3) / region.viewScale
                region.xPos = pressX + offset
                region.x = region.xPos
            }
            onReleased: {
                if (!wasDragged)
                    return
                const end = (region.x + region.width) / region.viewScale
                region.dragged(Math.min(region.x / region.viewScale, end - 3), end, true, false)
            }
        }
    }

    Rectangle {
        id: rightHandle
        objectName: "rightHandle"
        x: region.width - 3
        width: 3
        height: parent.height
        color: region.border.color
        radius: 3
        opacity: 0.7

        MouseArea {
            property bool wasDragged: false
            property real pressSceneX: 0
            property real pressRight: 0

            anchors.fill: parent
            enabled: region.editable
            hoverEnabled: true
            cursorShape: Qt.SplitHCursor
            preventStealing: true

            onPressed: (mouse) => {
                wasDragged = false
                pressSceneX = mapToItem(null, mouse.x, 0).x
                pressRight = rightHandle.x
            }
            onPositionChanged: (mouse) => {
                if (!pressed)
                    return
                const delta = mapToItem(null, mouse.x, 0).x - pressSceneX
                if (delta === 0 && !wasDragged)
                    return
                wasDragged = true
                rightHandle.x = Math.max(pressRight + delta, leftHandle.x + 3)
                region.baseWidth = (rightHandle.x + 3) / region.viewScale
                region.x = region.xPos
            }
            onReleased: {
                if (wasDragged)
                    region.dragged(region.x / region.viewScale, (region.x + region.width) / region.viewScale,
                                   false, true)
            }
        }
    }
}
