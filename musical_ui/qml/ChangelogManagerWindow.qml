import QtQuick
import QtQuick.Window
import QtQuick.Layouts
import com.marrowlane.vell_ui

// The event log manager: the show folder's change logs beside the server's versions.
// At most one list has a chosen row; "Load Selected" reports it to the controller.
Window {
    id: changelogManagerWindow

    property alias localModel: localList.model
    property alias serverModel: serverList.model

    signal loadSelectedLocal(int index)
    signal loadSelectedServer(int index)

    visible: false
    width: 650
    height: 400
    minimumWidth: 500
    minimumHeight: 300
    flags: Qt.CustomizeWindowHint | Qt.Dialog | Qt.WindowTitleHint | Qt.WindowCloseButtonHint
    title: "Event Log Manager"
    modality: Qt.ApplicationModal
    color: theme.default_bg_color

    VellTheme { id: theme }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 15

        RowLayout {
            Layout.alignment: Qt.AlignLeft
            Layout.fillWidth: true
            Layout.fillHeight: true

            ChangelogList {
                id: localList
                objectName: "localLogList"
                Layout.fillHeight: true
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignLeft | Qt.AlignTop
                title: "Local Logs"
                isLocal: true
                onListHasFocus: serverList.index = -1
            }
            ChangelogList {
                id: serverList
                objectName: "serverLogList"
                Layout.fillHeight: true
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignLeft | Qt.AlignTop
                title: "Server Logs"
                isLocal: false
                onListHasFocus: localList.index = -1
            }
        }

        FlatButton {
            objectName: "loadSelectedButton"
            Layout.alignment: Qt.AlignHCenter
            text: "Load Selected"
            font.pixelSize: 14
            enabled: localList.isSelected() || serverList.isSelected()
            onClicked: {
                if (localList.isSelected())
                    changelogManagerWindow.loadSelectedLocal(localList.index)
                else if (serverList.isSelected())
                    changelogManagerWindow.loadSelectedServer(serverList.index)
            }
        }
    }
}
