import QtQuick
import QtQuick.Layouts
import com.marrowlane.vell_ui

// Creates a network destination or changes the selected one. The mode comes from the
// OSC window and is sent as it is; the drop-down only shows it.
EditTool {
    id: tool

    property alias name: nameInput.text
    property alias ipAddress: ipInput.text
    property int port: 5501
    property string mode: "udp"
    property string networkId: ""

    signal createRequest(string ip, int port, string mode, string name)
    signal changeRequest(string ip, int port, string mode, string name, string networkId)

    title: isEdit ? qsTr("Edit Network Destination") : qsTr("Create Network Destination")
    height: 330

    function accept() {
        const port = parseInt(portInput.text, 10)
        if (isEdit)
            changeRequest(ipInput.text, port, mode, nameInput.text, networkId)
        else
            createRequest(ipInput.text, port, mode, nameInput.text)
        close()
    }

    onVisibleChanged: if (visible) nameInput.forceActiveFocus()

    Shortcut {
        sequences: ["Return", "Enter"]
        onActivated: tool.accept()
    }
    Shortcut {
        sequence: "Escape"
        onActivated: tool.close()
    }

    ColumnLayout {
        anchors { top: tool.topSpacer.bottom; left: parent.left; right: parent.right; margins: 15 }
        spacing: 6

        Text {
            text: qsTr("Display Name")
            color: tool.theme.default_text_color
            font: tool.theme.default_font
        }
        RecessedTextInput {
            id: nameInput
            objectName: "nameInput"
            Layout.fillWidth: true
            text: "Network"
        }
        Text {
            text: qsTr("Destination IP Address")
            color: tool.theme.default_text_color
            font: tool.theme.default_font
        }
        RecessedTextInput {
            id: ipInput
            objectName: "ipInput"
            Layout.fillWidth: true
            text: "127.0.0.1"
        }
        Text {
            text: qsTr("Port")
            color: tool.theme.default_text_color
            font: tool.theme.default_font
        }
        RecessedTextInput {
            id: portInput
            objectName: "portInput"
            Layout.fillWidth: true
            text: String(tool.port)
        }
        Text {
            text: qsTr("Mode")
            color: tool.theme.default_text_color
            font: tool.theme.default_font
        }
        CustomComboBox {
            objectName: "modeChoice"
            Layout.fillWidth: true
            textRole: "text"
            valueRole: "value"
            model: [{ text: "UDP", value: "udp" }]
            currentIndex: 0
        }
        StandardEditButtons {
            objectName: "editButtons"
            Layout.fillWidth: true
            Layout.topMargin: 10
            onOkayClicked: tool.accept()
            onCancelClicked: tool.close()
        }
    }
}
