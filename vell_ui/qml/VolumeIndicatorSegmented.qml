import QtQuick
import QtQuick.Layouts

// A level meter of segments lit from the left, with the level in decibels at its right.
// The lit share of the bar is exp(dB / 25), which spreads the quiet levels out.
Item {
    id: meter

    property real value: 0.0
    property int segments: 8
    property color startColor: "green"
    property color endColor: "lightgreen"
    property color darkSegmentColor: "#444"
    property int segmentHeight: 8
    property int spacing: Math.max(Math.ceil(segmentHeight * 0.10), Math.ceil(bar.width / segments * 0.05))
    property int radius: Math.ceil(segmentHeight * 0.10)
    property bool enableInnerGlow: true

    function interpolateColor(start, end, progress) {
        return Qt.rgba(start.r + (end.r - start.r) * progress, start.g + (end.g - start.g) * progress,
                       start.b + (end.b - start.b) * progress, start.a + (end.a - start.a) * progress)
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: 2

        Item {
            id: bar

            readonly property real litShare: meter.value > 0 ? Math.exp(20 * Math.log10(meter.value) / 25) : 0

            Layout.fillWidth: true
            Layout.preferredHeight: meter.segmentHeight

            Row {
                spacing: meter.spacing

                Repeater {
                    model: meter.segments

                    Rectangle {
                        id: segment

                        required property int index
                        readonly property real start: index / meter.segments

                        objectName: "segment" + index
                        width: (bar.width - meter.spacing * meter.segments) / meter.segments
                        height: bar.height
                        radius: meter.radius
                        color: meter.darkSegmentColor

                        Rectangle {
                            id: lit
                            objectName: "lit"
                            height: parent.height
                            radius: meter.radius
                            width: segment.start + 1 / meter.segments < bar.litShare
                                   ? segment.width
                                   : Math.max(0, (bar.litShare - segment.start) * (bar.width - meter.spacing * (meter.segments - 1)))
                            color: bar.litShare > segment.start
                                   ? meter.interpolateColor(meter.startColor, meter.endColor, segment.start) : "#444"
                        }
                        // A warm glow over the lit part: on segments this small a
                        // blurred inner glow is an even tint, so a tint it is.
                        Rectangle {
                            anchors.fill: lit
                            radius: meter.radius
                            color: Qt.rgba(1, 1, 0, 0.165)
                            visible: meter.enableInnerGlow && lit.width > 0
                        }
                    }
                }
            }
        }
        Text {
            objectName: "reading"
            Layout.preferredWidth: 35
            horizontalAlignment: Text.AlignRight
            font.pixelSize: 10
            color: "silver"
            text: meter.value === 0 ? "-∞ dB" : Math.round(20 * Math.log10(meter.value)) + " dB"
        }
    }
}
