import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Window
import com.marrowlane.vell_ui

// The show's output paths and the device that plays each of them on this machine.
Window {
    id: window

    property var model
    property int currentIndex: -1
    property var deviceList: []
    readonly property alias pathList: list

    signal deleteOutputPath()
    signal closeWindow()
    signal createPathRequest(string pathName, string pathDevice)
    signal changePathRequest(string pathName, string pathDevice)

    // Opens the path dialog: a new path, or the selected one when edit is true.
    function openTool(edit) {
        const tool = toolComponent.createObject(window, { isEdit: edit })
        if (edit) {
            tool.pathName = window.model.PathName(window.currentIndex)
            const choice = window.deviceList.indexOf(window.model.PathDeviceName(window.currentIndex))
            if (choice >= 0)
                tool.deviceIndex = choice
        }
        tool.show()
        return tool
    }

    title: qsTr("Output Paths")
    // Wide enough for each line of the explanation.
    width: Math.max(640, explanation.implicitWidth + 20)
    height: 420
    modality: Qt.ApplicationModal

    VellTheme { id: theme }

    Component {
        id: toolComponent

        OutputPathTool {
            deviceList: window.deviceList
            deviceIndex: 0
            onCreatePathRequest: (pathName, pathDevice) => window.createPathRequest(pathName, pathDevice)
            onChangePathRequest: (pathName, pathDevice) => window.changePathRequest(pathName, pathDevice)
            onClosing: destroy()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: theme.default_bg_color
    }

    ColumnLayout {
        anchors { fill: parent; margins: 10 }
        spacing: 8

        Row {
            Layout.fillWidth: true
            Repeater {
                model: [qsTr("Name"), qsTr("Output Device")]
                Text {
                    required property string modelData
                    width: list.width / 2
                    text: modelData
                    color: theme.light_text_color
                    font: theme.default_font
                }
            }
        }
        ListView {
            id: list
            objectName: "pathList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: window.model
            currentIndex: window.currentIndex
            delegate: Rectangle {
                required property int index
                required property string path_name
                required property string path_device_name
                width: list.width
                height: 24
                color: index === window.currentIndex ? theme.default_selected_color_intense : "transparent"
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        width: list.width / 2
                        text: path_name
                        color: theme.default_text_color
                        font: theme.default_font
                    }
                    Text {
                        width: list.width / 2
                        text: path_device_name
                        color: theme.default_text_color
                        font: theme.default_font
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    onClicked: window.currentIndex = index
                }
            }
        }
        Text {
            id: explanation
            objectName: "explanation"
            Layout.fillWidth: true
            color: theme.default_text_color
            font: theme.default_font
            text: qsTr("Output paths are used to name a location on the stage where a sound should be played.") + "\n"
                  + qsTr("You can then map that location to a physical speaker specific to the machine you run it on.") + "\n"
                  + qsTr("The named location will be available everywhere, but the output device must be selected on") + "\n"
                  + qsTr("each machine you run.") + "\n"
                  + qsTr("That way, you can practice at different locations and still hear your music and sound effects.")
        }
        RowLayout {
            spacing: 10
            FlatButton {
                objectName: "newPathButton"
                text: qsTr("New Path")
                onClicked: window.openTool(false)
            }
            FlatButton {
                objectName: "editButton"
                text: qsTr("Edit")
                enabled: window.currentIndex >= 0
                onClicked: window.openTool(true)
            }
            FlatButton {
                objectName: "deleteButton"
                text: qsTr("Delete")
                enabled: window.currentIndex >= 0
                onClicked: window.deleteOutputPath()
            }
            Item { Layout.fillWidth: true }
            FlatButton {
                objectName: "closeButton"
                text: qsTr("Close")
                onClicked: window.closeWindow()
            }
        }
    }
}
