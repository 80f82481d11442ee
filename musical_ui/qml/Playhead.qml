import QtQuick

// The playhead line of the timeline strip, at a base position (25 ticks a unit) that its
// controller moves.
Item {
    id: playhead

    property int basePos: 0
    property real viewScale: 1.0

    x: basePos * viewScale
    width: 1
    height: parent ? parent.height : 0

    Rectangle {
        objectName: "playheadLine"
        width: 1
        height: parent.height
        color: "#26A5DE"
    }
}
