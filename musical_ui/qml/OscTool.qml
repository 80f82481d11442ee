import QtQuick
import com.marrowlane.vell_ui

// The window of an OSC command: its bar and beat with a shift of up to the ticks before
// the next beat, the network destination and the message. OK sends the change request
// when an existing event is edited, else the create request, once: Return in a closed
// chooser reaches both the panel and the column.
EditTool {
    id: root

    property alias strValue: commandText.text
    property alias networkModel: networkBox.model
    property alias networkCurrentIndex: networkBox.currentIndex
    property alias inShift: panel.inShift
    property int inShiftMin: 0
    property alias inShiftMax: panel.inMaxMicroshift
    property alias inShiftEnabled: panel.inShiftEnabled
    // Set by the first OK; a later one does nothing.
    property bool confirmed: false

    signal createRequest(string bar, int beat, string text, string networkId, real inShift)
    signal changeRequest(string bar, int beat, string text, string networkId, real inShift)
    signal toolClosing()

    function confirm() {
        if (confirmed)
            return
        confirmed = true
        const networkId = networkBox.currentValue === undefined ? "" : String(networkBox.currentValue)
        if (isEdit)
            changeRequest(panel.inBar, parseInt(panel.inBeat), strValue, networkId, inShift)
        else
            createRequest(panel.inBar, parseInt(panel.inBeat), strValue, networkId, inShift)
        close()
    }

    title: isEdit ? "Edit OSC Command" : "Create OSC Command"
    width: panel.comboBoxWidth * 4.5
    height: column.implicitHeight + 50

    onWindowClosing: toolClosing()

    Column {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 25 }
        spacing: 15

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
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Network"
            font.pixelSize: 14
            color: root.theme.default_text_color
        }
        CustomComboBox {
            id: networkBox
            objectName: "networkInput"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 200
            textRole: "name"
            valueRole: "networkId"
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "OSC Command"
            font.pixelSize: 14
            color: root.theme.default_text_color
        }
        RecessedTextInput {
            id: commandText
            objectName: "commandText"
            width: column.width
            horizontalAlignment: TextInput.AlignLeft
            focus: true
        }
        Column {
            width: column.width
            spacing: 5

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Example Commands"
                font.pixelSize: 14
                color: root.theme.default_text_color
            }
            TextEdit {
                width: parent.width
                readOnly: true
                wrapMode: TextEdit.WrapAnywhere
                font.family: "Courier New"
                font.pixelSize: root.theme.default_font.pixelSize - 2
                color: root.theme.default_text_color
                text: "/vell/volume (-#db)\n/vell/fadeout (#time)\n/vell/fadeto (-#db) (#time)"
            }
        }
        StandardEditButtons {
            width: column.width
            onOkayClicked: root.confirm()
            onCancelClicked: root.close()
        }
        EventIdLabel {
            objectName: "eventIdLabel"
            value: root.eventId
            visible: false
        }
    }
}
