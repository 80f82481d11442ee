import QtQuick
import QtQuick.Window
import QtQuick.Controls.Basic
import QtQuick.Layouts
import com.marrowlane.vell_ui

// The status banner above the timeline: album art, song and flow control, bar and beat,
// key, transposition, tempo, tempo scale, meter, output level, and the MIDI and OSC
// activity notices.
Item {
    id: banner

    property color labelColor: "#959595"
    property color backgroundColor: "#191919"
    property color valueColor: "white"
    property color defaultNotificationColor: theme.off_indicator_color
    property color highlightedNotificationColor: theme.on_indicator_color
    property int labelFontSize: 12
    property int bigLabelFontSize: 32
    property string songTitle: ""
    property alias scene: sceneValue.text
    property alias act: actValue.text
    property alias key: keyValue.valueText
    property alias transpose: transposeValue.valueText
    property alias tempo: tempoValue.valueText
    property alias tempoScale: tempoScaleValue.valueText
    property alias meter: meterValue.valueText
    property alias flowControlLabel: flowControl.labelText
    property alias flowControlValue: flowControl.valueText
    property color flowControlBackgroundColor: "#333"
    property alias volumeLevelPercent: levelMeter.value
    property alias albumArtImageControl: albumArt
    property string measure: "0000"
    property string beat: "00"

    signal barBeatClicked()

    function highlightMidiNotice() {
        midiNotice.color = highlightedNotificationColor
        midiTimer.restart()
    }
    function highlightOscNotice() {
        oscNotice.color = highlightedNotificationColor
        oscTimer.restart()
    }
    function highlightOscOutgoingNotice() {
        oscNotice.color = "#FFD700"
        oscTimer.restart()
    }
    // Zeros in front up to the width; a decimal point takes no place of a digit.
    function zeroFill(number, width) {
        const text = String(number)
        let zeros = width - text.length
        if (text.indexOf(".") >= 0)
            zeros += 1
        return zeros > 0 ? "0".repeat(zeros) + text : text
    }

    implicitWidth: 608
    implicitHeight: 75

    VellTheme { id: theme }

    Timer {
        id: midiTimer
        interval: 500
        onTriggered: midiNotice.color = banner.defaultNotificationColor
    }
    Timer {
        id: oscTimer
        objectName: "oscTimer"
        interval: 500
        onTriggered: oscNotice.color = banner.defaultNotificationColor
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Item { Layout.fillWidth: true }

        Image {
            id: albumArt
            objectName: "albumArt"
            Layout.preferredWidth: 75
            Layout.preferredHeight: 75
            Layout.rightMargin: visible ? 10 : 0
            visible: false
            smooth: true
            mipmap: true
            fillMode: Image.PreserveAspectCrop
            // Decoded at twice the shown size, not the file's: a show's artwork is often
            // hundreds of pixels a side and stayed in memory at full size.
            sourceSize.width: 150
            sourceSize.height: 150
        }

        Rectangle {
            Layout.preferredWidth: 175
            Layout.fillHeight: true
            color: banner.backgroundColor

            BasicBevel {}

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 6
                spacing: 4

                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true

                    Text {
                        id: songLabel
                        text: "Song:"
                        color: banner.labelColor
                        font.pixelSize: banner.labelFontSize
                    }
                    // The title starts on the label's line and wraps under it; rich text
                    // cannot be elided, so a cut title is clipped and shown whole in a tool tip.
                    Text {
                        id: songTitleText
                        objectName: "songTitle"
                        anchors.fill: parent
                        textFormat: Text.RichText
                        text: "<p style='text-indent:" + (songLabel.width + 5) + "px'>"
                              + banner.songTitle.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
                              + "</p>"
                        color: "white"
                        font.pixelSize: banner.labelFontSize
                        wrapMode: Text.WordWrap
                        clip: true

                        MouseArea {
                            id: titleHover
                            anchors.fill: parent
                            hoverEnabled: true
                            acceptedButtons: Qt.NoButton
                        }
                        VellToolTip {
                            text: banner.songTitle
                            delay: 1000
                            timeout: 5000
                            visible: titleHover.containsMouse && songTitleText.contentHeight > songTitleText.height
                        }
                    }
                }
                ShowBannerValue {
                    id: flowControl
                    objectName: "flowControl"
                    Layout.fillWidth: true
                    spaceAroundText: 2
                    backgroundColor: banner.flowControlBackgroundColor
                    barBackgroundOpacity: 0.7
                    labelColor: "white"
                }
                RowLayout {
                    visible: false
                    Text { text: "Act:"; color: banner.labelColor; font.pixelSize: banner.labelFontSize }
                    Text { id: actValue; text: "TBD"; color: banner.valueColor; font.pixelSize: banner.labelFontSize }
                }
                RowLayout {
                    visible: false
                    Text { text: "Scene:"; color: banner.labelColor; font.pixelSize: banner.labelFontSize }
                    Text { id: sceneValue; text: "TBD"; color: banner.valueColor; font.pixelSize: banner.labelFontSize }
                }
            }
        }

        Rectangle {
            Layout.preferredWidth: 175
            Layout.fillHeight: true
            color: banner.backgroundColor

            BasicBevel {}

            TextMetrics {
                id: fourDigits
                font.family: "Helvetica Neue"
                font.pixelSize: banner.bigLabelFontSize
                text: "0000"
            }

            GridLayout {
                anchors.centerIn: parent
                columns: 3
                columnSpacing: 4
                rowSpacing: 0

                Text {
                    objectName: "measureText"
                    Layout.preferredWidth: fourDigits.width
                    horizontalAlignment: Text.AlignHCenter
                    text: banner.zeroFill(banner.measure, 4)
                    color: banner.valueColor
                    font.family: "Helvetica Neue"
                    font.pixelSize: banner.bigLabelFontSize

                    MouseArea {
                        anchors.fill: parent
                        onClicked: banner.barBeatClicked()
                    }
                }
                Text {
                    text: "|"
                    color: banner.labelColor
                    font.family: "Helvetica Neue"
                    font.pixelSize: banner.bigLabelFontSize - 10
                }
                Text {
                    objectName: "beatText"
                    horizontalAlignment: Text.AlignHCenter
                    text: banner.zeroFill(banner.beat, 2)
                    color: banner.valueColor
                    font.family: "Helvetica Neue"
                    font.pixelSize: banner.bigLabelFontSize

                    MouseArea {
                        anchors.fill: parent
                        onClicked: banner.barBeatClicked()
                    }
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: "Measure"
                    color: banner.labelColor
                    font.family: "Helvetica Neue"
                    font.pixelSize: banner.labelFontSize
                }
                Text {
                    text: ""
                    font.pixelSize: banner.labelFontSize
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: "Beat"
                    color: banner.labelColor
                    font.family: "Helvetica Neue"
                    font.pixelSize: banner.labelFontSize
                }
            }
        }

        Rectangle {
            Layout.preferredWidth: 280
            Layout.fillHeight: true
            color: banner.backgroundColor

            BasicBevel {}

            // No value is squeezed below its text: the default font family may be wider
            // than the one the box was measured for.
            GridLayout {
                anchors.fill: parent
                anchors.leftMargin: 24
                anchors.rightMargin: 24
                anchors.topMargin: 10
                anchors.bottomMargin: 10
                columns: 2
                columnSpacing: 25
                rowSpacing: 5

                ShowBannerValue {
                    id: keyValue
                    objectName: "keyValue"
                    Layout.minimumWidth: implicitWidth
                    Layout.preferredWidth: 100
                    labelText: "Key:"
                    valueText: "TBD"
                }
                ShowBannerValue {
                    id: transposeValue
                    objectName: "transposeValue"
                    Layout.minimumWidth: implicitWidth
                    labelText: "Transpose:"
                    valueText: "TBD"
                }
                ShowBannerValue {
                    id: tempoValue
                    objectName: "tempoValue"
                    Layout.minimumWidth: implicitWidth
                    labelText: "Tempo:"
                    valueText: "TBD"
                }
                ShowBannerValue {
                    id: tempoScaleValue
                    objectName: "tempoScaleValue"
                    Layout.minimumWidth: implicitWidth
                    Layout.preferredWidth: 100
                    labelText: "Tempo Scale:"
                    valueText: "TBD"
                }
                ShowBannerValue {
                    id: meterValue
                    objectName: "meterValue"
                    Layout.minimumWidth: implicitWidth
                    labelText: "Meter:"
                    valueText: "TBD"
                }
                VolumeIndicatorSegmented {
                    id: levelMeter
                    objectName: "levelMeter"
                    Layout.fillWidth: true
                    Layout.preferredHeight: transposeValue.height
                    segments: 10
                    value: 1
                }
            }
        }

        Rectangle {
            Layout.preferredWidth: 33
            Layout.fillHeight: true
            color: banner.backgroundColor

            BasicBevel {}

            Column {
                anchors.centerIn: parent
                spacing: 6

                Text {
                    id: midiNotice
                    objectName: "midiNotice"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "MIDI"
                    font.pixelSize: 8
                    color: banner.defaultNotificationColor
                }
                Text {
                    id: oscNotice
                    objectName: "oscNotice"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "OSC"
                    font.pixelSize: 8
                    color: banner.defaultNotificationColor
                }
            }
        }

        Item { Layout.fillWidth: true }
    }
}
