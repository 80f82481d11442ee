import QtQuick
import QtQuick.Dialogs
import QtQuick.Layouts
import QtQuick.Window
import com.marrowlane.vell_ui

// The OSC window: the listen settings of this user and the network destinations of the
// show. The controller reads both back when the operator confirms.
Window {
    id: window

    property string oscListenPortString: ""
    property string oscEnabled: "1"
    property var networkModel
    property url defaultQLabLocation
    property int currentIndex: -1
    readonly property alias networkList: list
    readonly property alias editWindow: editWindow

    signal okay()
    signal exportQLab(string folder)
    signal createNetwork(string ip, int port, string mode, string name)
    signal editNetwork(int index, string ip, int port, string mode, string name, string networkId)

    function openNewNetwork() {
        editWindow.name = "New Network Destination"
        editWindow.ipAddress = "127.0.0.1"
        editWindow.port = 8000
        editWindow.mode = "udp"
        editWindow.networkId = ""
        editWindow.isEdit = false
        editWindow.show()
    }

    function openEditNetwork() {
        editWindow.ipAddress = window.networkModel.dataStr(window.currentIndex, "ipAddress")
        editWindow.port = parseInt(window.networkModel.dataStr(window.currentIndex, "port"), 10)
        editWindow.mode = window.networkModel.dataStr(window.currentIndex, "mode")
        editWindow.name = window.networkModel.dataStr(window.currentIndex, "name")
        editWindow.networkId = window.networkModel.dataStr(window.currentIndex, "networkId")
        editWindow.isEdit = true
        editWindow.show()
    }

    function deleteNetwork() {
        window.networkModel.removeRows(window.currentIndex, 1)
        window.currentIndex = -1
    }

    title: qsTr("OSC Manager")
    width: 550
    height: content.implicitHeight + 30
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    modality: Qt.ApplicationModal
    flags: Qt.Dialog

    VellTheme { id: theme }

    Shortcut {
        sequences: ["Return", "Enter"]
        onActivated: window.okay()
    }
    Shortcut {
        sequence: "Escape"
        onActivated: window.close()
    }

    FolderDialog {
        id: folderDialog
        objectName: "folderDialog"
        currentFolder: window.defaultQLabLocation
        onAccepted: window.exportQLab(selectedFolder.toString())
    }

    NetworkEditWindow {
        id: editWindow
        objectName: "editWindow"
        visible: false
        onCreateRequest: (ip, port, mode, name) => window.createNetwork(ip, port, mode, name)
        onChangeRequest: (ip, port, mode, name, networkId) =>
                         window.editNetwork(window.currentIndex, ip, port, mode, name, networkId)
    }

    Rectangle {
        anchors.fill: parent
        color: theme.default_bg_color
    }

    ColumnLayout {
        id: content
        anchors { top: parent.top; left: parent.left; right: parent.right; margins: 15 }
        spacing: 10

        Text {
            text: qsTr("Application OSC Settings")
            color: theme.light_text_color
            font: theme.default_font
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: settings.implicitHeight + 20
            color: theme.default_bg_color
            BasicBevel {}

            ColumnLayout {
                id: settings
                anchors { fill: parent; margins: 10 }
                spacing: 8

                CustomCheckbox {
                    objectName: "oscEnabledCheckbox"
                    checkboxTextStr: qsTr("Allow incoming OSC connections")
                    checked: window.oscEnabled === "1"
                    onToggled: window.oscEnabled = checked ? "1" : "0"
                }
                RowLayout {
                    spacing: 8
                    Text {
                        text: qsTr("OSC Listening Port:")
                        color: theme.default_text_color
                        font: theme.default_font
                    }
                    RecessedTextInput {
                        id: portInput
                        objectName: "portInput"
                        Layout.preferredWidth: 100
                        text: window.oscListenPortString
                        onTextEdited: window.oscListenPortString = text
                    }
                    Text {
                        text: qsTr("(UDP)")
                        color: theme.default_text_color
                        font: theme.default_font
                    }
                }
                RowLayout {
                    spacing: 8
                    Text {
                        text: qsTr("Export QLab OSC Patch File")
                        color: theme.default_text_color
                        font: theme.default_font
                    }
                    FlatButton {
                        objectName: "exportButton"
                        text: qsTr("Export")
                        onClicked: folderDialog.open()
                    }
                }
            }
        }
        Text {
            text: qsTr("Network Paths")
            color: theme.light_text_color
            font: theme.default_font
        }
        CustomTwoColumnListView {
            id: list
            objectName: "networkList"
            // A fixed size: the rows take the list's width.
            Layout.preferredWidth: window.width - 30
            Layout.preferredHeight: 180
            model: window.networkModel
            currentIndex: window.currentIndex
            onCurrentIndexChanged: window.currentIndex = currentIndex
        }
        RowLayout {
            spacing: 10
            FlatButton {
                objectName: "newNetworkButton"
                text: qsTr("New Network")
                onClicked: window.openNewNetwork()
            }
            FlatButton {
                objectName: "editButton"
                text: qsTr("Edit")
                enabled: window.currentIndex >= 0
                onClicked: window.openEditNetwork()
            }
            FlatButton {
                objectName: "deleteButton"
                text: qsTr("Delete")
                enabled: window.currentIndex >= 0
                onClicked: window.deleteNetwork()
            }
            Item { Layout.fillWidth: true }
            FlatButton {
                objectName: "oscCancelButton"
                text: qsTr("Cancel")
                isCancel: true
                onClicked: window.close()
            }
            FlatButton {
                objectName: "oscOkButton"
                text: qsTr("OK")
                isDefault: true
                onClicked: window.okay()
            }
        }
    }
}
