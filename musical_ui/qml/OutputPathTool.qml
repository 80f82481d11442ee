import QtQuick
import QtQuick.Layouts
import com.marrowlane.vell_ui

// The dialog that names an output path and picks the device that plays it.
EditTool {
    id: tool

    property var deviceList: []
    property alias pathName: nameInput.text
    property alias deviceIndex: deviceChoice.currentIndex

    signal createPathRequest(string pathName, string pathDevice)
    signal changePathRequest(string pathName, string pathDevice)

    title: isEdit ? qsTr("Edit Output Path") : qsTr("Create Output Path")
    height: 220

    function accept() {
        const device = deviceChoice.currentIndex >= 0 ? tool.deviceList[deviceChoice.currentIndex] : ""
        if (isEdit)
            changePathRequest(nameInput.text, device)
        else
            createPathRequest(nameInput.text, device)
        close()
    }

    ColumnLayout {
        anchors { top: tool.topSpacer.bottom; left: parent.left; right: parent.right; margins: 15 }
        spacing: 8

        Text {
            text: qsTr("Output Path Name")
            color: tool.theme.default_text_color
            font: tool.theme.default_font
        }
        RecessedTextInput {
            id: nameInput
            objectName: "pathNameInput"
            Layout.fillWidth: true
            focus: true
        }
        Text {
            text: qsTr("Output Device")
            color: tool.theme.default_text_color
            font: tool.theme.default_font
        }
        CustomComboBox {
            id: deviceChoice
            objectName: "deviceChoice"
            Layout.fillWidth: true
            model: tool.deviceList
        }
        StandardEditButtons {
            objectName: "editButtons"
            Layout.fillWidth: true
            Layout.topMargin: 10
            onOkayClicked: tool.accept()
            onCancelClicked: tool.close()
        }
    }

    Component.onCompleted: nameInput.forceActiveFocus()
}
