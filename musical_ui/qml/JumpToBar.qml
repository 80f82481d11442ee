import QtQuick
import QtQuick.Window
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import com.marrowlane.vell_ui

// The bar-number popup. Enter submits and keeps it open until the result arrives; OK
// submits and closes it whatever the result.
Item {
    id: jump

    property var rootWindow: parent
    property int fontSize: 10
    property string titleText: "Enter a bar number:"
    property string barNum: "0"
    property alias promptText: prompt.text

    signal ok()

    function open() {
        popup.open()
    }
    function exit() {
        field.clear()
        field.forceActiveFocus()
        popup.close()
    }
    function result(success) {
        if (success) {
            popup.close()
            return
        }
        field.text = "Bar not found!"
        field.selectAll()
    }
    function submit() {
        barNum = field.displayText
        field.clear()
        field.forceActiveFocus()
        jump.ok()
    }

    VellTheme { id: theme }

    Popup {
        id: popup
        objectName: "jumpToBarPopup"

        modal: true
        x: 300
        y: 220
        width: 280
        height: 50
        padding: 0

        onOpened: field.forceActiveFocus()
        onClosed: jump.exit()

        T.Overlay.modal: Rectangle { color: "#88000000" }

        background: Rectangle { color: theme.light_background_color }

        RowLayout {
            anchors.fill: parent
            spacing: 10

            TextField {
                id: field
                objectName: "barNumberField"
                Layout.preferredWidth: 120
                Layout.preferredHeight: 40
                Layout.leftMargin: 10
                color: theme.light_text_color
                font: theme.default_font
                selectByMouse: true
                background: Rectangle { color: "black" }
                onAccepted: jump.submit()

                Text {
                    id: prompt
                    anchors.fill: parent
                    padding: 10
                    verticalAlignment: Text.AlignVCenter
                    text: "Enter Bar Number"
                    color: theme.default_text_color
                    font: theme.default_font
                    visible: field.text === ""
                }
            }
            FlatButton {
                objectName: "cancelButton"
                Layout.preferredWidth: 60
                text: "Cancel"
                onClicked: jump.exit()
            }
            FlatButton {
                objectName: "okButton"
                Layout.preferredWidth: 60
                text: "OK"
                onClicked: {
                    jump.submit()
                    jump.exit()
                }
            }
            Item { Layout.fillWidth: true }
        }
    }
}
