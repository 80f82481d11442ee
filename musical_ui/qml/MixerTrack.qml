import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import com.marrowlane.vell_ui

// One track row of the mixer: mute, solo, name, instrument, pan and volume. It shows
// what it is given and reports the operator's changes; the owner writes them back.
Item {
    id: track

    property string name: ""
    property bool isMuted: false
    property bool isSolo: false
    property real volumeScaledDb: 1.0
    property real pan: 0.0
    property var instrumentModel: null
    property int instrument: 0
    property bool enableMute: true
    property bool enableSolo: true
    property string muteToolTip: ""
    property string soloToolTip: ""
    property int nameWidth: 80
    // Set by the owner, so that the column lines up in every row and with its head.
    property real instrumentWidth: 150
    // How wide the instrument box would be to show the widest name of its list whole.
    readonly property real wantedInstrumentWidth: widestInstrumentName + instrumentBox.textInsets
    // What the row needs beside the instrument box, with the fader at its narrowest.
    readonly property real widthBesideInstrument: muteButton.implicitWidth + soloButton.implicitWidth
                                                  + track.nameWidth + panDial.implicitWidth
                                                  + volumeFader.Layout.minimumWidth + 5 * row.spacing
    // Measured once for the whole list, not name by name through the box; reading the
    // count measures it again when its rows change.
    readonly property real widestInstrumentName: instrumentBox.count > 0
                                                 ? TextWidths.widest(instrumentBox.model, instrumentBox.textRole,
                                                                     instrumentBox.font)
                                                 : 0
    // Set once the row has selected its own instrument: only later changes are reported.
    property bool isCompleted: false

    signal instrumentSet(int instrumentValue)
    signal muteClicked()
    signal panSet(double value)
    signal soloClicked()
    signal volumeSet(double value)

    VellTheme { id: theme }

    implicitHeight: 32
    implicitWidth: row.implicitWidth

    Component.onCompleted: {
        instrumentBox.currentIndex = instrumentBox.indexOfValue(track.instrument)
        track.isCompleted = true
    }

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 8

        OutlineButton {
            id: muteButton
            objectName: "muteButton"
            text: "M"
            checked: track.isMuted
            enabled: track.enableMute
            toolTipText: track.muteToolTip
            onClicked: track.muteClicked()
        }
        OutlineButton {
            id: soloButton
            objectName: "soloButton"
            text: "S"
            controlColor: "#D3AF37"
            checked: track.isSolo
            enabled: track.enableSolo
            toolTipText: track.soloToolTip
            onClicked: track.soloClicked()
        }
        Text {
            id: nameText
            objectName: "trackName"
            Layout.preferredWidth: track.nameWidth
            text: track.name
            elide: Text.ElideRight
            font: theme.default_font
            color: theme.default_text_color

            HoverHandler { id: nameHover }
            VellToolTip {
                delay: 500
                visible: nameHover.hovered && nameText.truncated
                text: track.name
            }
        }
        CustomComboBox {
            id: instrumentBox
            objectName: "instrumentBox"
            Layout.preferredWidth: track.instrumentWidth
            model: track.instrumentModel
            textRole: "displayname"
            valueRole: "value"
            minimumPopupWidth: 220

            onCurrentIndexChanged: {
                if (instrumentBox.isCompleted && track.isCompleted && currentIndex >= 0)
                    track.instrumentSet(instrumentBox.valueAt(currentIndex))
            }
            onActivated: (index) => track.instrumentSet(instrumentBox.valueAt(index))

            // A name cut short for want of room is shown whole on hover.
            HoverHandler { id: instrumentHover }
            VellToolTip {
                objectName: "instrumentToolTip"
                delay: 500
                visible: instrumentHover.hovered && instrumentBox.mainLabel.truncated
                text: instrumentBox.displayText
            }
        }
        VellCustomDial {
            id: panDial
            objectName: "panDial"
            value: track.pan
            onMoved: track.panSet(value)
        }
        VellCustomVolumeSlider {
            id: volumeFader
            objectName: "volumeFader"
            Layout.fillWidth: true
            // The handle travels 100 px at least, so that a drag of a few pixels is a few
            // decibels; in a laptop's mixer pane the instrument column gives way and cuts
            // its names short, shown whole on hover. A wider pane gives the fader the rest.
            Layout.minimumWidth: 100 + handle.width + leftPadding + rightPadding
            value: track.volumeScaledDb
            onMoved: track.volumeSet(value)
        }
    }
}
