import QtQuick

// A small countdown pie that fills clockwise over the given time and then hides itself.
Rectangle {
    id: control

    property real progress: 0
    property real angle: 0
    property real totalTime: 10.0
    property real startTime: 0
    readonly property alias timer: timer
    property color pieColor: "#219ebc"

    width: 32
    height: 32
    color: "transparent"
    visible: false

    function start(timeInSec) {
        if (timeInSec <= 0)
            return
        totalTime = timeInSec
        timer.start()
        visible = true
    }

    function stop() {
        timer.stop()
        visible = false
    }

    Timer {
        id: timer
        interval: 50
        repeat: true

        // A start while running keeps the origin: the countdown stretches to the new total.
        onRunningChanged: if (running) control.startTime = Date.now()
        onTriggered: {
            const elapsed = (Date.now() - control.startTime) / 1000.0
            control.progress = elapsed / control.totalTime
            if (control.progress >= 1) {
                control.progress = 1
                control.stop()
            }
            control.angle = control.progress * 360
            pie.requestPaint()
        }
    }

    Canvas {
        id: pie
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.clearRect(0, 0, width, height)
            if (control.angle <= 0)
                return
            const centreX = width / 2
            const centreY = height / 2
            const begin = -Math.PI / 2
            ctx.fillStyle = control.pieColor
            ctx.beginPath()
            ctx.moveTo(centreX, centreY)
            ctx.arc(centreX, centreY, width / 2, begin, begin + control.angle * Math.PI / 180, false)
            ctx.closePath()
            ctx.fill()
        }
    }
}
