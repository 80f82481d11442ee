import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import com.marrowlane.vell_ui

// Picks one file with the system's file dialog and shows its path, as the URL gives it,
// in a read-only field. textChanged() tells that a file was chosen.
Item {
    id: control

    property string text: qsTr("Label")
    property alias value: pathField.text
    property url fileUrl: Qt.resolvedUrl(".")
    property alias nameFilters: dialog.nameFilters
    property VellTheme theme: ownTheme
    readonly property alias field: pathField.field
    readonly property alias button: chooseButton
    property int spacing: 10
    property int fontSize: 16

    // The hidden label still counts, as in the folder control.
    // The URL's own text, escapes and all. Qt gives scripts a URL's text with spaces and other
    // characters decoded for reading; they are encoded again, keeping the escapes Qt kept.
    function encodedText(url) {
        return encodeURI(String(url)).replace(/%25([0-9A-Fa-f]{2})/g, "%$1")
    }

    implicitHeight: label.implicitHeight + spacing + pathField.implicitHeight
    implicitWidth: label.implicitWidth + pathField.implicitWidth

    VellTheme { id: ownTheme }

    Label {
        id: label
        text: control.text
        font.pixelSize: control.fontSize
        color: control.theme.default_text_color
        visible: false
    }

    RecessedTextInput {
        id: pathField
        objectName: "pathField"
        editable: false
        anchors { top: parent.top; topMargin: control.spacing; left: parent.left; right: chooseButton.left;
                  rightMargin: control.spacing }
    }

    FlatButton {
        id: chooseButton
        objectName: "chooseButton"
        text: qsTr("Choose")
        width: 60
        anchors { right: parent.right; top: pathField.top; bottom: pathField.bottom }
        onClicked: dialog.open()
        Keys.onReturnPressed: dialog.open()
    }

    // The path is shown undecoded: a space reads "%20".
    FileDialog {
        id: dialog
        objectName: "fileDialog"
        fileMode: FileDialog.OpenFile
        modality: Qt.WindowModal
        onAccepted: {
            control.fileUrl = selectedFile
            control.value = control.encodedText(selectedFile).replace("file://", "")
            control.textChanged()
        }
    }
}
