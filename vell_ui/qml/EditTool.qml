import QtQuick
import QtQuick.Window

// The window of every tool that creates or changes one event: fixed in size once created,
// application-modal, on the theme's background. Everything placed inside finds the theme
// under the name theme.
Window {
    id: window

    property bool isEdit: false
    property string eventId: ""
    readonly property alias theme: ownTheme
    readonly property alias topSpacer: spacerRow
    property alias windowHeight: window.height

    // Emitted by the tool windows built on the frame, never by the frame itself.
    signal inBarChanged()
    signal inBeatChanged()
    signal windowClosing()

    width: 360
    height: 300
    title: qsTr("Edit Tool")
    modality: Qt.ApplicationModal
    flags: Qt.Dialog

    // After the tool's size bindings: from now on the operator cannot resize the window.
    Component.onCompleted: {
        maximumWidth = width
        maximumHeight = height
        minimumWidth = width
        minimumHeight = height
    }

    onClosing: windowClosing()

    VellTheme { id: ownTheme }

    Rectangle {
        anchors.fill: parent
        color: ownTheme.default_bg_color
    }

    Row {
        id: spacerRow
        anchors { top: parent.top; left: parent.left; right: parent.right }
        height: window.height / 10

        Rectangle {
            width: spacerRow.width
            height: spacerRow.height
            color: "transparent"
        }
    }
}
