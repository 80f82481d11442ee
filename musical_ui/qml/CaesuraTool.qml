import QtQuick
import com.marrowlane.vell_ui

// The window of a caesura: its bar and beat and a shift of up to the ticks before the
// next beat. OK sends the change request when an existing event is edited, else the
// create request, once: Return in a closed chooser reaches both the panel and the column.
EditTool {
    id: root

    // Never set by the program: the pause field is not read.
    property var pauseEnabled: false
    property alias inBarModel: panel.inBarModel
    property alias inShift: panel.inShift
    property alias inShiftMax: panel.inMaxMicroshift
    property alias inShiftEnabled: panel.inShiftEnabled
    property int inShiftMin: 0
    property string toolNote: ""
    // Set by the first OK; a later one does nothing.
    property bool confirmed: false

    signal createCaesuraRequest(var bar, var beat, real inShift)
    signal changeCaesuraRequest(var bar, var beat, real inShift)
    signal caesuraToolClosing()

    function confirm() {
        if (confirmed)
            return
        confirmed = true
        if (isEdit)
            changeCaesuraRequest(panel.inBar, panel.inBeat, inShift)
        else
            createCaesuraRequest(panel.inBar, panel.inBeat, inShift)
        close()
    }

    title: isEdit ? "Edit Caesura" : "Create Caesura"
    width: panel.comboBoxWidth * 4.5
    height: column.height + 50

    onWindowClosing: caesuraToolClosing()

    Column {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 25 }
        spacing: 15
        focus: true

        Keys.onEscapePressed: root.close()
        Keys.onReturnPressed: root.confirm()

        BarAndBeatPanel {
            id: panel
            objectName: "barAndBeatPanel"
            panelWidth: column.width
            hasDuration: false
            hasMicroshift: true
            inMinMicroshift: root.inShiftMin
            onPressEnter: root.confirm()
            onInBarInputChanged: root.inBarChanged()
            onInBeatInputChanged: root.inBeatChanged()
        }
        Column {
            objectName: "pauseColumn"
            spacing: 5
            visible: root.pauseEnabled

            Text {
                text: "Pause"
                font: root.theme.default_font
                color: root.theme.default_text_color
            }
            TextInput {
                width: panel.comboBoxWidth
                font: root.theme.default_font
                color: root.theme.default_text_color

                Text {
                    text: "in seconds"
                    font: parent.font
                    color: root.theme.dim_text_color
                    visible: parent.text === ""
                }
                Rectangle {
                    z: -1
                    anchors.fill: parent
                    color: Qt.lighter(root.theme.default_bg_color, 1.25)
                    border.width: 1
                    border.color: Qt.lighter(root.theme.default_bg_color, 2.5)
                }
            }
        }
        StandardEditButtons {
            width: column.width
            onOkayClicked: root.confirm()
            onCancelClicked: root.close()
        }
        Text {
            objectName: "toolNoteLabel"
            text: root.toolNote
            font: root.theme.small_font
            color: root.theme.dim_text_color
            visible: root.toolNote !== ""
        }
        EventIdLabel {
            objectName: "eventIdLabel"
            value: root.eventId
            // Closer to the note when one shows.
            transform: Translate { y: root.toolNote !== "" ? -10 : 0 }
        }
        Item {
            objectName: "filler"
            width: 1
            height: 1
        }
    }
}
