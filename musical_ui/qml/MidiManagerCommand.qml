import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import com.marrowlane.vell_ui

// One remote command of the player with the MIDI message assigned to it: chosen by hand
// or learned from the next message that arrives.
Item {
    id: row

    property string commandName: "Command"
    property var midiStatusModel
    property int midiStatusIndex: -1
    property int channelIndex: -1
    property int midiNoteIndex: -1
    property bool learnedCommand: false
    property bool learningCommand: false
    property bool enabledCommand: true
    // While true, changes of the lists come from the controller and are not reported.
    property bool initializing: true
    property var columnWidths
    readonly property var widths: columnWidths !== undefined && columnWidths.length >= 6
                                  ? columnWidths : [125, 150, 75, 75, 100, 40]
    readonly property bool inputEnabled: enabledCommand && !learningCommand

    signal learnClicked()
    signal midiStatusChanged(int newStatus)
    signal channelChanged(int newChannel)
    signal noteChanged(int newNote)

    implicitWidth: layout.implicitWidth
    implicitHeight: layout.implicitHeight

    VellTheme { id: theme }

    RowLayout {
        id: layout
        spacing: 0

        Text {
            objectName: "commandLabel"
            Layout.preferredWidth: row.widths[0]
            text: row.commandName
            color: theme.default_text_color
            font: theme.default_font
            elide: Text.ElideRight
        }
        CustomComboBox {
            id: statusBox
            objectName: "statusBox"
            Layout.preferredWidth: row.widths[1] - 6
            Layout.rightMargin: 6
            model: row.midiStatusModel
            textRole: "displayname"
            valueRole: "value"
            currentIndex: row.midiStatusIndex
            enabled: row.inputEnabled
            onCurrentIndexChanged: row.midiStatusIndex = currentIndex
            onCurrentValueChanged: {
                if (row.initializing || currentValue === undefined)
                    return
                console.log("Selected " + currentIndex + ": " + currentValue)
                row.midiStatusChanged(currentValue)
            }
        }
        CustomComboBox {
            id: channelBox
            objectName: "channelBox"
            Layout.preferredWidth: row.widths[2] - 6
            Layout.rightMargin: 6
            model: Array.from({ length: 16 }, (_, index) => String(index + 1))
            currentIndex: row.channelIndex
            enabled: row.inputEnabled
            onCurrentIndexChanged: {
                row.channelIndex = currentIndex
                if (!row.initializing)
                    row.channelChanged(currentIndex)
            }
        }
        CustomComboBox {
            id: noteBox
            objectName: "noteBox"
            Layout.preferredWidth: row.widths[3] - 6
            Layout.rightMargin: 6
            model: Array.from({ length: 128 }, (_, index) => String(index))
            currentIndex: row.midiNoteIndex
            enabled: row.inputEnabled
            onCurrentIndexChanged: {
                row.midiNoteIndex = currentIndex
                if (!row.initializing)
                    row.noteChanged(currentIndex)
            }
        }
        FlatButton {
            objectName: "learnButton"
            Layout.preferredWidth: row.widths[4] - 10
            Layout.rightMargin: 10
            text: qsTr("Learn")
            enabled: row.inputEnabled
            onClicked: row.learnClicked()
        }
        Item {
            Layout.preferredWidth: row.widths[5]
            Layout.preferredHeight: lamp.height
            Indicator {
                id: lamp
                objectName: "lamp"
                anchors.centerIn: parent
                value: row.learnedCommand
                learning: row.learningCommand
            }
        }
    }
}
