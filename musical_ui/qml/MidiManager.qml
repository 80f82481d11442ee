import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Window
import com.marrowlane.vell_ui

// The MIDI input that drives the show remotely, and the MIDI message of every remote
// command of the player. The controller places one command row in the command column.
Window {
    id: window

    property var sourceModel: []
    property int sourceIndex: 0
    property bool sourceStatus: false
    readonly property alias commandColumnObject: commandColumn
    property bool showMSCOptions: false
    readonly property var columnWidths: [125, 150, 75, 75, 100, 40]

    signal sourceSelected(int sourceIndex)

    title: qsTr("MIDI Manager")
    modality: Qt.ApplicationModal
    flags: Qt.Dialog
    visible: false
    width: content.implicitWidth + 30
    minimumWidth: width
    maximumWidth: width
    height: content.implicitHeight + 30
    minimumHeight: height
    maximumHeight: height

    VellTheme { id: theme }

    Shortcut {
        sequence: "Escape"
        onActivated: window.close()
    }

    Rectangle {
        anchors.fill: parent
        color: theme.default_bg_color
    }

    ColumnLayout {
        id: content
        anchors { top: parent.top; left: parent.left; margins: 15 }
        spacing: 12

        RowLayout {
            spacing: 10
            Text {
                Layout.preferredWidth: window.columnWidths[0]
                text: qsTr("MIDI Source")
                color: theme.default_text_color
                font: theme.default_font
            }
            CustomComboBox {
                id: sourceBox
                objectName: "sourceBox"
                Layout.preferredWidth: 300
                model: window.sourceModel
                currentIndex: window.sourceIndex
                onActivated: (index) => {
                    window.sourceIndex = index
                    window.sourceSelected(index)
                }
            }
            Indicator {
                objectName: "sourceLamp"
                value: window.sourceStatus
            }
        }

        RowLayout {
            objectName: "mscRow"
            visible: window.showMSCOptions
            spacing: 10
            Text {
                Layout.preferredWidth: window.columnWidths[0]
                text: qsTr("MSC Device ID")
                color: theme.default_text_color
                font: theme.default_font
            }
            CustomSpinBox {
                objectName: "mscDeviceId"
                from: 0
                to: 127
                intValue: 78
            }
        }

        RowLayout {
            spacing: 0
            Repeater {
                model: [qsTr("Command"), qsTr("MIDI Status"), qsTr("Channel"), qsTr("Note"), qsTr("Learn"),
                        qsTr("Status")]
                Text {
                    required property int index
                    required property string modelData
                    Layout.preferredWidth: window.columnWidths[index]
                    text: modelData
                    color: theme.light_text_color
                    font: theme.default_font
                }
            }
        }

        Column {
            id: commandColumn
            objectName: "commandColumn"
            spacing: 6
        }

        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            FlatButton {
                objectName: "closeButton"
                text: qsTr("Close")
                onClicked: window.close()
            }
        }
    }
}
