import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import com.marrowlane.vell_ui

// One group of the mixer's tracks with its group mute and solo. Every change of a row
// is written back into the row's model, which asks the controller to apply it.
MixerSection {
    id: section

    property var tracks: null
    property bool isMuted: false
    property bool isSolo: false

    // The instrument column of the head and of every row: as wide as the widest name
    // the rows can choose, as far as the panel's width allows, and never narrower than
    // a short name; a name that does not fit then is cut short.
    readonly property real instrumentWidth: {
        let wanted = 0
        let beside = 0
        for (let i = 0; i < trackRows.count; ++i) {
            const row = trackRows.itemAt(i)
            if (row) {
                wanted = Math.max(wanted, row.wantedInstrumentWidth)
                beside = Math.max(beside, row.widthBesideInstrument)
            }
        }
        return Math.max(90, Math.min(wanted, section.contentWidth - beside))
    }

    signal muteGroupClicked()
    signal soloGroupClicked()

    titleContent: [
        OutlineButton {
            objectName: "groupMuteButton"
            text: "M"
            checked: section.isMuted
            toolTipText: "Mute entire group"
            onClicked: section.muteGroupClicked()
        },
        OutlineButton {
            objectName: "groupSoloButton"
            text: "S"
            controlColor: "#D3AF37"
            checked: section.isSolo
            toolTipText: "Solo entire group"
            onClicked: section.soloGroupClicked()
        }
    ]

    VellTheme { id: theme }

    RowLayout {
        objectName: "trackHeader"
        Layout.fillWidth: true
        spacing: 8

        Text {
            Layout.preferredWidth: 52
            text: "State"
            font: theme.default_font
            color: theme.default_text_header_color
        }
        Text {
            Layout.preferredWidth: 80
            text: "Track Name"
            font: theme.default_font
            color: theme.default_text_header_color
        }
        Text {
            Layout.preferredWidth: section.instrumentWidth
            text: "Instrument"
            font: theme.default_font
            color: theme.default_text_header_color
        }
        Text {
            Layout.preferredWidth: 25
            text: "Pan"
            font: theme.default_font
            color: theme.default_text_header_color
        }
        Text {
            Layout.fillWidth: true
            text: "Volume"
            font: theme.default_font
            color: theme.default_text_header_color
        }
    }

    Repeater {
        id: trackRows
        model: section.tracks

        MixerTrack {
            required property var model

            Layout.fillWidth: true
            instrumentWidth: section.instrumentWidth
            name: model.name
            isMuted: model.isMuted
            isSolo: model.isSolo
            volumeScaledDb: model.volumeScaledDb
            pan: model.pan
            instrumentModel: model.instrumentModel
            instrument: model.instrument
            enableMute: true
            enableSolo: true
            muteToolTip: "Mute Track"
            soloToolTip: "Solo Track"

            onInstrumentSet: (instrumentValue) => model.instrument = instrumentValue
            onMuteClicked: model.isMuted = !isMuted
            onSoloClicked: model.isSolo = !isSolo
            onPanSet: (value) => model.pan = value
            onVolumeSet: (value) => model.volumeScaledDb = value
        }
    }
}
