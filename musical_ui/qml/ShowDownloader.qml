import QtQuick
import QtQuick.Window
import QtQuick.Controls
import QtQuick.Layouts
import com.marrowlane.vell_ui

// The small modal window of the start-up download: its status, the bar over all files
// and Cancel. Errors appear in a dialog of their own, which stays when this one hides.
Window {
    id: control

    property bool downloading: false
    property string downloadStatus: "Starting up..."

    signal cancel()
    signal downloadError(string msg)
    signal progressChanged(real bytesReceived, real total)
    signal totalProgressChanged(real bytesReceived, real total)
    signal statusChanged(string status)
    signal downloadErrorAcknowledged()

    // "received/total" in whole MB above one MB, else in whole kB; the total shows at least 1.
    function labelFor(bytesReceived, total) {
        const mb = 1024 * 1024
        if (total > mb)
            return Math.floor(bytesReceived / mb) + "/" + Math.max(Math.floor(total / mb), 1) + " MB"
        return Math.floor(bytesReceived / 1024) + "/" + Math.max(Math.floor(total / 1024), 1) + " kB"
    }

    modality: Qt.ApplicationModal
    flags: Qt.CustomizeWindowHint | Qt.Dialog | Qt.WindowTitleHint
    title: "Downloading Show"
    width: 480
    height: content.height + 30
    color: theme.default_bg_color
    visible: true

    onStatusChanged: status => control.downloadStatus = status
    onDownloadError: msg => {
        errorDialog.text = msg
        errorDialog.show()
    }
    onTotalProgressChanged: (bytesReceived, total) => {
        progressBar.value = total > 0 ? bytesReceived / total : 0
        progressLabel.text = labelFor(bytesReceived, total)
    }

    VellTheme { id: theme }

    Column {
        id: content
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 15
        spacing: 15

        Rectangle {
            width: parent.width
            height: panelContent.height + 30
            color: Qt.lighter(theme.default_bg_color, 1.6)

            Column {
                id: panelContent
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.margins: 15
                spacing: 10

                Text {
                    objectName: "downloadStatusText"
                    width: parent.width
                    text: "Status: " + control.downloadStatus
                    color: theme.default_text_header_color
                    elide: Text.ElideRight
                }
                Row {
                    spacing: 10

                    FlatProgressBar {
                        id: progressBar
                        objectName: "downloadProgressBar"
                        width: 300
                        value: 0
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        id: progressLabel
                        objectName: "downloadProgressLabel"
                        text: ""
                        color: theme.default_text_header_color
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }

        FlatButton {
            objectName: "downloadCancelButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Cancel"
            onClicked: control.cancel()
        }
    }

    // Closing it in any way, OK or the title bar, goes on with the start.
    FlatDialogWindow {
        id: errorDialog
        objectName: "downloadErrorDialog"
        title: "Error"
        type: "ERROR"
        onAccepted: control.downloadErrorAcknowledged()
        onClosing: control.downloadErrorAcknowledged()
    }
}
