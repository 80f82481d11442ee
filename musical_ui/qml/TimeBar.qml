import QtQuick

// One bar or beat line of the timeline strip with its label; the end of the song is a
// double line. Beat lines fade out and in as the strip zooms.
Item {
    id: timeBar

    property string barLabel: ""
    property int basePos: 0
    property real viewScale: 1.0
    property bool isBar: true
    property color barColor: Qt.lighter("#282828", isBar ? 2 : 1.3)
    property color labelColor: isBar ? "white" : Qt.lighter("#282828", 1.6)
    property int labelRight: label.x + label.implicitWidth
    property alias lineWidth: line.width
    property bool isEndBar: false
    property bool showLabel: true

    function fadeOutMethod() {
        if (line.opacity !== 0) {
            fadeIn.stop()
            fadeOut.start()
        }
    }
    function fadeInMethod() {
        fadeOut.stop()
        timeBar.visible = true
        line.visible = true
        fadeIn.start()
    }

    x: basePos * viewScale
    width: label.x + label.width + 1
    height: parent ? parent.height : 0

    Rectangle {
        id: line
        objectName: "barLine"
        width: 1
        height: parent.height
        color: timeBar.barColor
    }
    Rectangle {
        objectName: "endBarLine"
        x: 3
        width: 3
        height: parent.height
        color: timeBar.barColor
        visible: timeBar.isEndBar
    }
    Text {
        id: label
        objectName: "barLabelText"
        x: 3
        y: 10
        text: timeBar.barLabel
        font.pixelSize: 10
        color: timeBar.labelColor
        visible: timeBar.showLabel
    }

    NumberAnimation {
        id: fadeIn
        target: line
        property: "opacity"
        to: 1
        duration: 500
    }
    NumberAnimation {
        id: fadeOut
        target: line
        property: "opacity"
        to: 0
        duration: 500
        onFinished: {
            line.visible = false
            timeBar.visible = false
        }
    }
}
