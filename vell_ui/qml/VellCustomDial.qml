import QtQuick
import QtQuick.Controls.Basic

// The small pan knob: left -1, right 1, turned by dragging sideways, with a centre
// notch it snaps to.
Dial {
    id: control

    // Only 0 is supported: the notch is always drawn at the top.
    property real zeroMark: 0
    property bool showZeroMark: true
    property real snapTolerance: 0.05
    property bool ctrlPressed: false

    from: -1
    to: 1
    value: 0.0
    implicitWidth: 25
    implicitHeight: 25
    inputMode: Dial.Horizontal

    onMoved: {
        if (showZeroMark && Math.abs(value - zeroMark) / (to - from) < snapTolerance)
            value = zeroMark
    }

    background: Rectangle {
        x: control.width / 2 - width / 2
        y: control.height / 2 - height / 2
        width: Math.max(10, Math.min(control.width, control.height))
        height: width
        radius: width / 2
        color: control.pressed || control.hovered ? Qt.lighter("#69696a", 1.3) : "#69696a"
        opacity: control.enabled ? 1 : 0.3

        Rectangle {
            objectName: "notch"
            x: parent.width / 2 - width / 2
            y: -control.handle.height / 2
            z: -1
            width: 3
            height: parent.height
            radius: 1
            color: "lime"
            visible: control.showZeroMark
        }
        Rectangle {
            anchors.fill: parent
            color: "blue"
            visible: control.ctrlPressed
        }
    }

    handle: Rectangle {
        x: control.background.x + control.background.width / 2 - width / 2
        y: control.background.y + control.background.height / 2 - height / 2
        width: 2
        height: Math.min(control.width, control.height) / 4
        color: "#2d2d2d"
        antialiasing: true
        transform: [
            Translate { y: -control.background.height / 2 + control.handle.height / 2 },
            Rotation {
                angle: control.angle
                origin.x: control.handle.width / 2
                origin.y: control.handle.height / 2
            }
        ]
    }

    Text {
        id: left
        text: "L"
        font.pixelSize: 7
        color: "white"
        x: 0
        y: control.height - height / 2
    }
    Text {
        text: "R"
        font.pixelSize: 7
        color: "white"
        x: control.width - left.width
        y: left.y
    }
}
