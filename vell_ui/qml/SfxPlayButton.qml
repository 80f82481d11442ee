import QtQuick
import QtQuick.Controls.Basic

// The play or stop symbol at the end of a sound-effect row: a green triangle while the
// sound is not playing, a red square while it is. It draws only; its user sizes it,
// covers it with a mouse area and decides what a click means.
Item {
    id: button

    property bool playing: false
    property bool buttonManagesState: true

    function handleClick(isPlaying) {
        if (buttonManagesState)
            playing = isPlaying
    }

    function clearCanvas(canvas) {
        // A canvas that is not ready yet has drawn nothing.
        if (canvas.available)
            canvas.getContext("2d").clearRect(0, 0, canvas.width, canvas.height)
        canvas.requestPaint()
    }

    function drawPlayButton(canvas) {
        const ctx = canvas.getContext("2d")
        const w = canvas.width
        const h = canvas.height
        ctx.fillStyle = "green"
        ctx.beginPath()
        ctx.moveTo(w / 4, h / 4)
        ctx.lineTo(w / 4, 3 * h / 4)
        ctx.lineTo(3 * w / 4, h / 2)
        ctx.closePath()
        ctx.fill()
    }

    function drawStopButton(canvas) {
        const ctx = canvas.getContext("2d")
        ctx.fillStyle = "red"
        ctx.fillRect(canvas.width / 4, canvas.height / 4, canvas.width / 2, canvas.height / 2)
    }

    // The old symbol must not show under the new one.
    onPlayingChanged: clearCanvas(canvas)

    Canvas {
        id: canvas
        objectName: "canvas"
        anchors.fill: parent
        contextType: "2d"

        onPaint: {
            if (button.playing)
                button.drawStopButton(canvas)
            else
                button.drawPlayButton(canvas)
        }
    }
}
