import QtQuick
import QtQuick.Controls.Basic
import com.marrowlane.vell_ui

// An action button, a switch and the switch's caption in one row. The window decides
// what the click and the switch mean.
Item {
    id: control

    property string buttonText: qsTr("Package")
    property string toggleText: ""
    property alias toggled: switchControl.checked
    property alias fontSize: caption.font.pixelSize
    readonly property alias toggle: switchControl
    readonly property alias button: actionButton
    property real spacing: 5

    signal clicked()

    implicitHeight: actionButton.implicitHeight + switchControl.implicitHeight
    implicitWidth: actionButton.implicitWidth + switchControl.implicitWidth

    VellTheme { id: theme }

    FlatButton {
        id: actionButton
        objectName: "packageButton"
        text: control.buttonText
        width: 80
        x: control.spacing
        anchors.verticalCenter: parent.verticalCenter
        onClicked: control.clicked()
        Keys.onReturnPressed: control.clicked()
    }

    Switch {
        id: switchControl
        objectName: "packageSwitch"
        anchors { left: actionButton.right; leftMargin: control.spacing; verticalCenter: parent.verticalCenter }
        scale: activeFocus ? 0.75 : 0.65
        Keys.onReturnPressed: toggle()
    }

    Label {
        id: caption
        objectName: "caption"
        anchors { left: switchControl.right; leftMargin: control.spacing; verticalCenter: parent.verticalCenter }
        text: control.toggleText
        color: theme.default_text_color
    }
}
