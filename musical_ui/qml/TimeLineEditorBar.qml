import QtQuick
import QtQuick.Layouts
import com.marrowlane.vell_ui

// The row of buttons above the event lists: the ten tools that add events, then Edit,
// Delete, Undo, Redo, Save and Share. It only emits; its controller keeps the right-hand
// buttons' enabled states.
Item {
    id: bar

    readonly property alias editButtonControl: editButton
    readonly property alias deleteButtonControl: deleteButton
    readonly property alias undoButtonControl: undoButton
    readonly property alias redoButtonControl: redoButton
    readonly property alias saveControl: saveButton
    readonly property alias shareControl: shareButton
    property bool enableOsc: true

    signal caesuraButton()
    signal clickButton()
    signal cutButton()
    signal skipButton()
    signal markerButton()
    signal repeatButton()
    signal tempoScaleButton()
    signal transposeButton()
    signal vampButton()
    signal oscButton()
    signal editButton()
    signal deleteButton()
    signal undoButton()
    signal redoButton()
    signal saveButton()
    signal shareButton()

    height: 56

    VellTheme { id: theme }

    RowLayout {
        anchors.fill: parent
        spacing: 9

        Text {
            Layout.preferredWidth: 80
            Layout.fillHeight: true
            text: "Controls"
            color: theme.light_text_color
            font.pixelSize: 12
            font.bold: true
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
        }
        GraphicButton {
            objectName: "caesuraToolButton"
            text: "Caesura"
            imageSource: "qrc:/images/edit_caesura.svg"
            toolTip.text: "Add a pause"
            onClicked: bar.caesuraButton()
        }
        GraphicButton {
            objectName: "clickToolButton"
            text: "Click"
            imageSource: "qrc:/images/edit_click.svg"
            toolTip.text: "Change the click resolution of the metronome"
            onClicked: bar.clickButton()
        }
        GraphicButton {
            objectName: "cutToolButton"
            text: "Cut"
            imageSource: "qrc:/images/cut.svg"
            toolTip.text: "Remove section of the song"
            onClicked: bar.cutButton()
        }
        GraphicButton {
            objectName: "markerToolButton"
            text: "Marker"
            imageSource: "qrc:/images/edit_marker.svg"
            toolTip.text: "Add a reference note"
            onClicked: bar.markerButton()
        }
        GraphicButton {
            objectName: "repeatToolButton"
            text: "Repeat"
            imageSource: "qrc:/images/edit_repeat.svg"
            toolTip.text: "Repeat section"
            onClicked: bar.repeatButton()
        }
        GraphicButton {
            objectName: "skipToolButton"
            text: "Skip"
            imageSource: "qrc:/images/edit_skip.svg"
            toolTip.text: "Jump to the end of a section"
            onClicked: bar.skipButton()
        }
        GraphicButton {
            objectName: "tempoToolButton"
            text: "Tempo"
            imageSource: "qrc:/images/edit_tempo.svg"
            toolTip.text: "Scale the tempo by a percentage"
            onClicked: bar.tempoScaleButton()
        }
        GraphicButton {
            objectName: "transposeToolButton"
            text: "Transpose"
            imageSource: "qrc:/images/edit_transpose.png"
            toolTip.text: "Change the key by half steps"
            onClicked: bar.transposeButton()
        }
        GraphicButton {
            objectName: "vampToolButton"
            text: "Vamp"
            imageSource: "qrc:/images/edit_vamp.svg"
            toolTip.text: "Repeat a section indefinitely"
            onClicked: bar.vampButton()
        }
        GraphicButton {
            objectName: "oscToolButton"
            text: "OSC"
            imageSource: "qrc:/images/lan.svg"
            enabled: bar.enableOsc
            toolTip.text: bar.enableOsc ? "Send an OSC command" : "Send an OSC command.<br><i>Unavailable in Tessaly.</i>"
            onClicked: bar.oscButton()
        }
        Item {
            Layout.fillWidth: true
        }
        GraphicButton {
            id: editButton
            objectName: "editEventButton"
            text: "Edit"
            imageSource: "qrc:/images/edit_edit.svg"
            enabled: false
            toolTip.text: "Edit the selected event"
            onClicked: bar.editButton()
        }
        GraphicButton {
            id: deleteButton
            objectName: "deleteEventButton"
            text: "Delete"
            imageSource: "qrc:/images/edit_delete.svg"
            enabled: false
            toolTip.text: "Delete the selected event"
            onClicked: bar.deleteButton()
        }
        ColumnLayout {
            Layout.fillHeight: true
            spacing: 2

            GraphicButton {
                id: undoButton
                objectName: "undoEditButton"
                Layout.fillHeight: true
                Layout.preferredWidth: 42
                text: "Undo"
                showImage: false
                enabled: false
                toolTip.text: "Undo the last change"
                onClicked: bar.undoButton()
            }
            GraphicButton {
                id: redoButton
                objectName: "redoEditButton"
                Layout.fillHeight: true
                Layout.preferredWidth: 42
                text: "Redo"
                showImage: false
                enabled: false
                toolTip.text: "Redo the last change"
                onClicked: bar.redoButton()
            }
        }
        GraphicButton {
            id: saveButton
            objectName: "saveEditsButton"
            text: "Save"
            imageSource: "qrc:/images/save.svg"
            enabled: false
            toolTip.text: "Save changes to local device only (not shared)"
            onClicked: bar.saveButton()
        }
        GraphicButton {
            id: shareButton
            objectName: "shareEditsButton"
            text: "Share"
            imageSource: "qrc:/images/share.svg"
            enabled: false
            toolTip.text: "Save and send changes to cast"
            onClicked: bar.shareButton()
        }
    }
}
