import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import com.marrowlane.vell_ui

// A labelled folder path that is typed or picked with the system's folder dialog.
// textChanged() tells that the path changed, by a choice or by any edit.
Item {
    id: control

    property string text: qsTr("Label")
    property alias value: pathField.text
    property VellTheme theme: ownTheme
    readonly property alias field: pathField.field
    readonly property alias button: chooseButton
    property int spacing: 10
    property int fontSize: 16

    implicitHeight: label.implicitHeight + spacing + pathField.implicitHeight
    implicitWidth: label.implicitWidth + pathField.implicitWidth

    VellTheme { id: ownTheme }

    Label {
        id: label
        anchors { left: parent.left; right: parent.right; top: parent.top }
        text: control.text
        font.pixelSize: control.fontSize
        color: control.theme.default_text_color
    }

    RecessedTextInput {
        id: pathField
        objectName: "pathField"
        anchors { top: label.bottom; topMargin: control.spacing; left: parent.left; right: chooseButton.left;
                  rightMargin: control.spacing }
        onTextEdited: control.textChanged()
    }

    FlatButton {
        id: chooseButton
        objectName: "chooseButton"
        text: qsTr("Choose")
        width: 80
        anchors { right: parent.right; top: pathField.top; bottom: pathField.bottom }
        onClicked: dialog.open()
        Keys.onReturnPressed: dialog.open()
    }

    // Shown decoded: "%20" becomes a space.
    FolderDialog {
        id: dialog
        objectName: "folderDialog"
        modality: Qt.WindowModal
        onAccepted: {
            control.value = decodeURI(String(selectedFolder)).replace("file://", "")
            control.textChanged()
        }
    }
}
