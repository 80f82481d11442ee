import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Controls.impl

// The large square icon button of the transport bar, with an optional caption, a
// toggled look, a pulsing "radiant" tint and a signal for a short press and hold.
Button {
    id: control

    property color textColor: "silver"
    property bool showText: false
    property bool toggled: false
    property bool colorToggledOn: false
    property bool radiant: false
    // Whether the radiant tint pulses; a still tint keeps its resting hue.
    property bool radiantPulse: true
    property bool showDownChevron: false
    property var imageSource
    property var toggledOnImageSource
    readonly property alias toolTip: tip
    property int pressOffsetX: 2
    property int pressOffsetY: 4
    property int shortPressAndHoldDelay: 500

    signal shortPressAndHold()

    // A colour recoloured to hue and saturation, its luma moved toward white (lightness
    // above 0) or black (below) by |lightness|: what a colorize effect does to a pixel,
    // computed here for the few colours that need it, with no layer and no shader.
    function colorize(colour, hue, saturation, lightness) {
        const luma = 0.2126 * colour.r + 0.7152 * colour.g + 0.0722 * colour.b
        const light = luma + ((lightness >= 0 ? 1 : 0) - luma) * Math.abs(lightness)
        return Qt.hsla(hue, saturation, light, colour.a)
    }

    implicitWidth: 52
    implicitHeight: 52
    // A click leaves no focus mark on the transport bar; only Tab gives focus.
    focusPolicy: Qt.TabFocus
    font: theme.default_font

    VellTheme { id: theme }

    // Return clicks too, not only Space.
    Keys.onReturnPressed: control.clicked()

    // Runs while the button is held; the release still emits clicked().
    Timer {
        interval: control.shortPressAndHoldDelay
        running: control.pressed
        onTriggered: control.shortPressAndHold()
    }

    background: Item {
        Rectangle {
            id: face

            readonly property color topColor: !control.enabled ? "#181818"
                                            : control.pressed ? Qt.lighter(Qt.lighter("#181818", 0.4), 1.5)
                                            : control.hovered ? Qt.lighter(Qt.lighter("#181818", 0.6), 1.5)
                                            : Qt.lighter("black", 1.5)
            readonly property color bottomColor: control.pressed ? Qt.lighter(Qt.lighter("#282828", 0.8), 1.5)
                                                                 : Qt.lighter("#222222", 1.5)

            width: parent.width
            height: parent.height
            gradient: Gradient {
                GradientStop { position: 0.0; color: face.topColor }
                GradientStop { position: 1.0; color: face.bottomColor }
            }
        }
        FocusHighlight {
            visible: control.activeFocus
        }
        // Shown only while enabled, so it pulses in hue only; its lightness stays. The
        // pulse moves in steps ten times a second, not at the display's rate: every step
        // redraws the whole window, and a slow pulse needs no more.
        // The face's gradient, colorized.
        Rectangle {
            id: radiantTint
            objectName: "radiantTint"

            // Up from the resting hue in 8 steps and down in 8: 1.6 s a round.
            property int pulseStep: 0
            property real saturation: 0.87
            property real lightness: 0.10
            property real hue: 0.547 + 0.033 * (pulseStep <= 8 ? pulseStep : 16 - pulseStep) / 8

            width: face.width
            height: face.height
            gradient: Gradient {
                GradientStop {
                    position: 0.0
                    color: control.colorize(face.topColor, radiantTint.hue, radiantTint.saturation, radiantTint.lightness)
                }
                GradientStop {
                    position: 1.0
                    color: control.colorize(face.bottomColor, radiantTint.hue, radiantTint.saturation,
                                            radiantTint.lightness)
                }
            }
            visible: control.radiant && control.enabled

            Timer {
                interval: 100
                repeat: true
                running: radiantTint.visible && control.radiantPulse
                onTriggered: radiantTint.pulseStep = (radiantTint.pulseStep + 1) % 16
                onRunningChanged: if (!running) radiantTint.pulseStep = 0
            }
        }
        Image {
            x: parent.width - width - (control.pressed ? control.pressOffsetX : control.pressOffsetX + 3)
            y: parent.height - height - (control.pressed ? control.pressOffsetY : control.pressOffsetY + 3)
            source: "qrc:/images/arrow_drop_down.svg"
            fillMode: Image.PreserveAspectFit
            opacity: !control.pressed && control.enabled ? 1.0 : 0.5
            visible: control.showDownChevron
        }
    }

    contentItem: ColumnLayout {
        spacing: 0

        Item { Layout.fillHeight: true }
        Item {
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
            Layout.alignment: Qt.AlignHCenter
            transform: Translate {
                x: control.pressed ? control.pressOffsetX : 0
                y: control.pressed ? control.pressOffsetY : 0
            }

            Image {
                id: icon
                objectName: "icon"
                width: parent.width
                height: parent.height
                source: control.toggled && control.toggledOnImageSource ? control.toggledOnImageSource
                                                                          : (control.imageSource ?? "")
                fillMode: Image.PreserveAspectFit
                opacity: !control.pressed && control.enabled ? 1.0 : 0.5
            }
            // The icon colorized as if white: the icons are single-coloured shapes, and this
            // tints them on the CPU, once.
            IconImage {
                width: icon.width
                height: icon.height
                source: icon.source
                fillMode: icon.fillMode
                color: control.colorize(Qt.rgba(1, 1, 1, 1), 0.547, 0.82, -0.3)
                visible: control.toggled && control.colorToggledOn && control.enabled
            }
        }
        Text {
            Layout.fillWidth: true
            text: control.text
            font: theme.default_font
            opacity: control.enabled ? 1.0 : 0.3
            color: control.down ? Qt.lighter(control.textColor, 0.75) : control.textColor
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            visible: control.showText
        }
        Item { Layout.fillHeight: true }
    }

    // Below the button: above it, a long tip would cover what sits beside the transport bar.
    VellToolTip {
        id: tip
        tipY: control.height + 6
        delay: 500
        visible: control.hovered && text !== ""
    }
}
