import QtQuick
import QtQuick.Controls.Basic

// The flat blue progress bar, with a short light shimmer at the end of the fill after
// each update.
ProgressBar {
    id: control

    property color fillColor: "#26a5de"
    property color backgroundColor: "#525252"
    property int boxRadius: 3
    property int barHeight: 12

    onValueChanged: shimmer.replay()
    Component.onCompleted: shimmer.replay()

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: control.barHeight
        color: control.backgroundColor
        radius: control.boxRadius
    }

    contentItem: Item {
        implicitWidth: 200
        implicitHeight: control.barHeight
        clip: true

        Rectangle {
            id: fill
            objectName: "fill"
            width: control.visualPosition * parent.width
            height: parent.height
            radius: control.boxRadius
            color: control.fillColor
            clip: true
        }
        Rectangle {
            id: tip
            objectName: "tip"
            readonly property real fillEnd: control.visualPosition * parent.width
            x: fill.width - width
            function widthAt(position) {
                return position * 64 > control.boxRadius ? position * 64 : 0
            }

            width: widthAt(control.visualPosition)
            height: parent.height
            // Rounded only where the fill's end meets an end of the bar.
            radius: fillEnd <= control.boxRadius || parent.width - fillEnd <= control.boxRadius ? control.boxRadius : 0
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0.0; color: control.fillColor }
                GradientStop { id: movingStop; objectName: "movingStop"; position: 0.0; color: control.fillColor }
                GradientStop { position: 1.0; color: Qt.lighter(control.fillColor, 1.6) }
            }
        }
        NumberAnimation {
            id: shimmer
            target: movingStop
            property: "position"
            from: 0.0
            duration: 1000

            // The light end narrows to the tip's right edge. The tip's width follows a new
            // value only after the value's change handler, so it is taken from the position.
            function replay() {
                const width = tip.widthAt(control.visualPosition)
                to = width > 0 ? (width - 1) / width : 0.0
                restart()
            }
        }
    }
}
