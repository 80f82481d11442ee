import QtQuick

// An OSC event on the timeline strip: its image centred on the event's base position (25
// ticks a unit) times the view scale, dimmed while the product sends no OSC.
Item {
    id: glyph

    property real viewScale: 1
    property int basePosition: 0
    property bool editable: false
    property bool selected: false
    property alias glyphPath: image.source
    property bool enableOsc: true

    signal clicked()
    signal doubleClicked()
    signal dragged(int start, int end)

    x: viewScale * basePosition - 10
    z: 5000
    width: 20
    height: 20

    Image {
        id: image
        objectName: "glyphImage"
        anchors.fill: parent
        source: "qrc:/images/sfx.svg"
        fillMode: Image.PreserveAspectFit
        smooth: true
        opacity: glyph.enableOsc ? 1 : 0.3
    }
    Rectangle {
        objectName: "selectionOutline"
        anchors.fill: parent
        color: "transparent"
        border.color: "white"
        radius: 3
        opacity: 0.7
        visible: glyph.selected
    }
    MouseArea {
        objectName: "glyphArea"

        property bool wasDragged: false

        anchors.fill: parent
        enabled: glyph.editable
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        preventStealing: true
        drag.target: glyph
        drag.axis: Drag.XAxis
        drag.smoothed: false

        onPressed: wasDragged = false
        onPositionChanged: if (drag.active) wasDragged = true
        onReleased: {
            if (wasDragged)
                glyph.dragged(glyph.x / glyph.viewScale, (glyph.x + glyph.width) / glyph.viewScale)
        }
        onClicked: glyph.clicked()
        onDoubleClicked: if (glyph.enableOsc) glyph.doubleClicked()
    }
}
