import QtQuick
import QtQuick.Window
import QtQuick.Controls.Basic
import QtQuick.Layouts
import com.marrowlane.vell_ui

// The transport buttons: Prev, Next, Stop, Play, Pause and Exit Vamp in one bar, and Fade,
// whose timing options open when it is held, in a second bar shown only with showFade.
Item {
    id: control

    property alias pauseEnabled: pauseButton.enabled
    property alias pauseToggled: pauseButton.toggled
    property alias stopToggled: stopButton.toggled
    property alias fadeEnabled: fadeButton.enabled
    property alias fadeToggled: fadeButton.toggled
    property bool highlightContinueButton: false
    property bool showFade: true

    signal play()
    signal stop()
    signal pause()
    signal fade(int fadeTimeMs)
    signal continueFlow()
    signal nextSong()
    signal prevSong()

    implicitHeight: 52
    implicitWidth: row.implicitWidth

    VellTheme { id: theme }

    Row {
        id: row
        spacing: 15

        BubbleButtonBar {
            BubbleButton {
                objectName: "prevButton"
                text: "Prev"
                textColor: theme.default_text_color
                imageSource: "qrc:/images/previous.svg"
                toolTip.text: "Select previous song in playlist"
                onClicked: control.prevSong()
            }
            BubbleButton {
                objectName: "nextButton"
                text: "Next"
                textColor: theme.default_text_color
                imageSource: "qrc:/images/next.svg"
                toolTip.text: "Select next song in playlist"
                onClicked: control.nextSong()
            }
            BubbleButton {
                id: stopButton
                objectName: "stopButton"
                text: "Stop"
                textColor: theme.default_text_color
                imageSource: "qrc:/images/stop2.svg"
                toolTip.text: "Stop playback and return playhead to beginning of timeline"
                onClicked: control.stop()
            }
            BubbleButton {
                objectName: "playButton"
                text: "Play"
                textColor: theme.default_text_color
                imageSource: "qrc:/images/play.svg"
                toolTip.text: "Play selected song from playlist / resume playback in timeline"
                onClicked: control.play()
            }
            BubbleButton {
                id: pauseButton
                objectName: "pauseButton"
                text: "Pause"
                textColor: theme.default_text_color
                imageSource: "qrc:/images/pause.svg"
                toolTip.text: "Pause playback and playhead in timeline"
                checkable: true
                colorToggledOn: true
                enabled: false
                onClicked: control.pause()
            }
            BubbleButton {
                objectName: "continueButton"
                text: "Exit Vamp"
                imageSource: "qrc:/images/exit-vamp.svg"
                toolTip.text: "(1) Resume playback after Caesura (2) Jump to end of Skip (3) Exit a Vamp"
                checkable: true
                colorToggledOn: true
                toggled: control.highlightContinueButton
                radiant: control.highlightContinueButton
                // Only while playing: a window at rest draws nothing.
                radiantPulse: control.stopToggled && !control.pauseToggled
                onClicked: control.continueFlow()
            }
        }

        BubbleButtonBar {
            visible: control.showFade

            BubbleButton {
                id: fadeButton

                // A hold asks for the timing options; the release that ends it starts no fade.
                property bool heldForOptions: false

                objectName: "fadeButton"
                width: control.showFade ? implicitWidth : 0
                text: "Fade"
                textColor: theme.default_text_color
                imageSource: "qrc:/images/fade.svg"
                toolTip.text: "Fade out the selected song and cue next song (hold for timing options)"
                enabled: false
                showDownChevron: true
                onPressed: heldForOptions = false
                onClicked: if (!heldForOptions) control.fade(3000)
                onShortPressAndHold: {
                    heldForOptions = true
                    fadeMenu.active = true
                    fadeMenu.item.popup(fadeButton, 0, fadeButton.height)
                }
            }
        }
    }

    // Made at the first hold: most runs never ask for the timing options.
    Loader {
        id: fadeMenu
        active: false

        sourceComponent: CustomContextMenu {
            objectName: "fadeMenu"

            Action { text: "1 second"; onTriggered: control.fade(1000) }
            Action { text: "3 seconds"; onTriggered: control.fade(3000) }
            Action { text: "5 seconds"; onTriggered: control.fade(5000) }
            Action { text: "7 seconds"; onTriggered: control.fade(7000) }
        }
    }
}
