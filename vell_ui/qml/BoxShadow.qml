import QtQuick

// The soft shadow of a rectangular item, laid over the area it fills. It is drawn as a
// few stacked translucent rectangles, each a little larger than the last, instead of
// blurring a layer of the item: a blur builds its shader at run time and renders the
// item three more times, which made the first frame seconds late on a software
// renderer. The steps follow a Gaussian edge of the given blur radius to within a tenth
// of the colour's alpha.
Item {
    id: shadow

    property real horizontalOffset: 0
    property real verticalOffset: 0
    // The blur radius in pixels, as a blur effect takes it.
    property real radius: 8
    property color color: "#80000000"
    property real cornerRadius: 0

    // A Gaussian blur of this radius has a deviation of (radius + 1) / 3.33; the steps
    // cover one and a half deviations on either side of the item's edge.
    readonly property real spread: 1.5 * (radius + 1) / 3.33
    readonly property int steps: 6
    // Where all steps overlap, their alphas add up to the colour's own.
    readonly property real stepAlpha: 1 - Math.pow(1 - color.a, 1 / steps)

    Repeater {
        model: shadow.steps

        Rectangle {
            required property int index
            // Half a pixel in, for the antialiased edge that each step adds outside itself.
            readonly property real grow: shadow.spread * ((2 * index + 1) / shadow.steps - 1) - 0.5

            x: shadow.horizontalOffset - grow
            y: shadow.verticalOffset - grow
            width: Math.max(0, shadow.width + 2 * grow)
            height: Math.max(0, shadow.height + 2 * grow)
            radius: Math.max(0, shadow.cornerRadius + grow)
            antialiasing: true
            color: Qt.rgba(shadow.color.r, shadow.color.g, shadow.color.b, shadow.stepAlpha)
        }
    }
}
