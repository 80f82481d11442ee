import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import com.marrowlane.vell_ui

// The mixer page of the edit panel: the click volume and the reset, then one panel per
// group of the song's tracks. The controller gives the sections and hears the signals.
Item {
    id: mixer

    property alias mixerModel: sections.model
    property bool showTempoScale: false
    property bool showTranspose: false
    property bool showClickVolume: true
    property real prevTempoScale: 1.0
    property real prevTranspose: 0
    property alias clickVolumeControlValueScaledDb: clickSlider.value
    property real minClickVolumeDB: -15.0

    signal clickVolumeSet(double valueDB)
    signal tempoScaleSet(double value)
    signal transposeSet(double value)
    signal resetMixerClicked()

    VellTheme { id: theme }

    Flickable {
        id: scroller
        objectName: "mixerScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight
        clip: true
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        // Shown whenever the sections reach below the pane, so that the operator sees
        // that there is more; the sections give it room.
        ScrollBar.vertical: CustomScrollBar {
            id: scrollBar
            objectName: "mixerScrollBar"
            policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        ColumnLayout {
            id: column
            width: scroller.width - (scrollBar.policy === ScrollBar.AlwaysOn ? scrollBar.width : 0)
            spacing: 8

            MixerSection {
                objectName: "settingsPanel"
                Layout.fillWidth: true
                title: mixer.showTempoScale || mixer.showTranspose ? "General Settings" : ""

                GridLayout {
                    Layout.fillWidth: true
                    columns: 3
                    // As in the track rows: at a laptop's width the click slider's travel
                    // takes the room that a wider gap would.
                    columnSpacing: 8

                    Text {
                        objectName: "clickVolumeLabel"
                        visible: mixer.showClickVolume
                        text: "Click Volume"
                        font: theme.default_font
                        color: theme.default_text_color

                        HoverHandler { id: clickHover }
                        VellToolTip {
                            delay: 500
                            visible: clickHover.hovered
                            text: "Click volume cannot be muted"
                        }
                    }
                    VellCustomVolumeSlider {
                        id: clickSlider
                        objectName: "clickVolumeSlider"
                        visible: mixer.showClickVolume
                        Layout.fillWidth: true
                        // As the track faders: the handle travels 100 px at least.
                        Layout.minimumWidth: 100 + handle.width + leftPadding + rightPadding
                        from: Math.exp(mixer.minClickVolumeDB / 25)
                        to: 1.0
                        value: 1.0
                        showZeroMark: false
                        onMoved: mixer.clickVolumeSet(25 * Math.log(value))
                    }
                    RowLayout {
                        visible: mixer.showClickVolume
                        spacing: 10

                        Text {
                            objectName: "clickVolumeText"
                            Layout.preferredWidth: 70
                            text: (25 * Math.log(clickSlider.value)).toFixed(1) + " dB"
                            font: theme.default_font
                            color: theme.default_text_color
                        }
                        FlatButton {
                            objectName: "resetMixerButton"
                            text: "Reset Mixer"
                            onClicked: mixer.resetMixerClicked()
                        }
                    }

                    Text {
                        objectName: "tempoScaleLabel"
                        visible: mixer.showTempoScale
                        text: "Tempo Scale"
                        font: theme.default_font
                        color: theme.default_text_color
                    }
                    VellCustomSlider {
                        id: tempoSlider
                        objectName: "tempoScaleSlider"
                        visible: mixer.showTempoScale
                        Layout.fillWidth: true
                        from: -50
                        to: 50
                        sliderStep: 1
                        stepSize: 1
                        zeroMark: 0
                        value: 0
                        onMoved: {
                            if (value !== mixer.prevTempoScale) {
                                mixer.prevTempoScale = value
                                mixer.tempoScaleSet(value)
                            }
                        }
                    }
                    Text {
                        objectName: "tempoScaleText"
                        visible: mixer.showTempoScale
                        text: (tempoSlider.value >= 0 ? "+" : "") + tempoSlider.value.toFixed(0) + "%"
                        font: theme.default_font
                        color: theme.default_text_color
                    }

                    Text {
                        objectName: "transposeLabel"
                        visible: mixer.showTranspose
                        text: "Transpose"
                        font: theme.default_font
                        color: theme.default_text_color
                    }
                    VellCustomSlider {
                        id: transposeSlider
                        objectName: "transposeSlider"
                        visible: mixer.showTranspose
                        Layout.fillWidth: true
                        from: -6
                        to: 6
                        sliderStep: 1
                        stepSize: 1
                        zeroMark: 0
                        value: 0
                        onMoved: {
                            if (value !== mixer.prevTranspose) {
                                mixer.prevTranspose = value
                                mixer.transposeSet(value)
                            }
                        }
                    }
                    Text {
                        objectName: "transposeText"
                        visible: mixer.showTranspose
                        text: (transposeSlider.value >= 0 ? "+" : "") + transposeSlider.value.toFixed(0)
                        font: theme.default_font
                        color: theme.default_text_color
                    }
                }
            }

            Repeater {
                id: sections

                MixerSectionInstruments {
                    required property var model

                    Layout.fillWidth: true
                    title: model.name
                    tooltip: model.tooltip
                    tracks: model.tracksModel
                    isMuted: model.isMuted
                    isSolo: model.isSolo

                    onMuteGroupClicked: model.isMuted = !isMuted
                    onSoloGroupClicked: model.isSolo = !isSolo
                }
            }
        }
    }
}
