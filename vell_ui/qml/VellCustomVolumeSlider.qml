import QtQuick
import QtQuick.Controls.Basic

// The mixer's volume slider: a level of d dB is the value exp(d / 25), from -80 dB to
// 0 dB, with its zero mark at -6 dB.
VellCustomSlider {
    id: control

    readonly property alias toolTip: tip

    sliderStep: 0.01
    from: 0.04076220398
    to: 1.0
    showZeroMark: true
    zeroMark: 0.7866278611
    customDisplayFunction: function (value) { return (25 * Math.log(value)).toFixed(3) }
    customInvertFunction: function (text) { return Math.exp(parseFloat(text) / 25) }

    VellToolTip {
        id: tip
        objectName: "volumeToolTip"
        delay: 500
        visible: control.hovered || control.activeFocus
        text: "Value: " + (25 * Math.log(control.value)).toFixed(1) + " dB"
    }
}
