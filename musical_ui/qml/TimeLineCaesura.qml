import QtQuick

// A caesura on the timeline strip: its sign at the caesura's base position (25 ticks a
// unit) times the view scale; it can be moved while editable.
Item {
    id: caesura

    property real viewScale: 1.0
    property int basePosition: 0
    property bool editable: false
    property bool selected: false

    signal clicked()
    signal doubleClicked()
    signal dragged(int start, int end)

    x: viewScale * basePosition
    z: x
    width: 11
    height: 16

    Image {
        objectName: "caesuraImage"
        x: 1
        y: 3
        width: 10
        height: 10
        source: "qrc:/images/caesura.svg"
        fillMode: Image.PreserveAspectFit
        smooth: true
    }
    Rectangle {
        objectName: "selectionOutline"
        anchors.fill: parent
        color: "transparent"
        border.color: "white"
        radius: 3
        opacity: 0.7
        visible: caesura.selected
    }
    MouseArea {
        objectName: "caesuraArea"

        property bool wasDragged: false

        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        preventStealing: true
        drag.target: caesura.editable ? caesura : null
        drag.axis: Drag.XAxis
        drag.smoothed: false

        onPressed: wasDragged = false
        onPositionChanged: if (drag.active) wasDragged = true
        onReleased: {
            if (!wasDragged)
                return
            caesura.dragged(caesura.x / caesura.viewScale, (caesura.x + caesura.width) / caesura.viewScale)
        }
        onClicked: caesura.clicked()
        onDoubleClicked: caesura.doubleClicked()
    }
}
