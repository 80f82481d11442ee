import QtQuick
import QtQuick.Window
import QtQuick.Controls.Basic
import QtQuick.Controls.impl

// The modal question window: a tinted icon, a bold heading, the message, an optional text
// field, an optional confirmation box, and Cancel, OK and an optional third button. Each
// button hides the window first and then emits its signal, so the answer can still be read.
Window {
    id: dialog

    property string type: "INFO"
    // Shadows the window caption, which stays empty.
    property alias title: heading.text
    property alias text: message.text
    property alias value: input.text
    property bool showConfirmation: false
    property bool escToNegate: false
    property string confirmationPreamble: ""
    property string confirmationText: ""
    property alias acceptButtonText: okButton.text
    property alias cancelButtonText: cancelButton.text
    property alias negateButtonText: negateButton.text
    property alias showNegateButton: negateButton.visible
    property alias showInputField: input.visible

    readonly property int fixedWidth: 425
    readonly property int fixedHeight: content.height + 32

    signal accepted()
    signal cancelled()
    signal negated()

    function getIconFromType(type) {
        switch (String(type).toUpperCase()) {
        case "ERROR": return "qrc:/images/error_icon.svg"
        case "WARNING": return "qrc:/images/warning_icon.svg"
        case "INFO": return "qrc:/images/info_icon.svg"
        default: return ""
        }
    }
    function getIconColorFromType(type) {
        switch (String(type).toUpperCase()) {
        case "ERROR": return "#FF5757"
        case "WARNING": return "#FFC400"
        case "INFO": return "#00AEEF"
        default: return "Silver"
        }
    }
    function getDefaultTitleFromType(type) {
        switch (String(type).toUpperCase()) {
        case "ERROR": return "Error"
        case "WARNING": return "Warning"
        default: return "Information"
        }
    }

    visible: false
    modality: Qt.ApplicationModal
    flags: Qt.CustomizeWindowHint | Qt.WindowCloseButtonHint | Qt.Dialog
    color: theme.default_bg_color_popup
    // The user cannot resize it; it follows its content. The limits are bound to the
    // same values as the size, never to the size itself, which they would pin.
    width: fixedWidth
    height: fixedHeight
    minimumWidth: fixedWidth
    maximumWidth: fixedWidth
    minimumHeight: fixedHeight
    maximumHeight: fixedHeight

    onClosing: console.debug("Closing")

    VellTheme { id: theme }

    // Keys reach this scope from whichever control inside has the focus. Sized from the
    // window, not its content item, which has no size until shown.
    FocusScope {
        x: 16
        y: 16
        width: dialog.width - 32
        height: content.height
        focus: true

        Keys.onEscapePressed: dialog.escToNegate ? negateButton.clicked() : cancelButton.clicked()
        // The same rule as the OK button: a blank value is never accepted by a key either.
        Keys.onReturnPressed: if (okButton.enabled) okButton.clicked()
        Keys.onEnterPressed: if (okButton.enabled) okButton.clicked()

        Column {
            id: content
            width: parent.width
            spacing: 16

            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: icon.implicitWidth
                height: icon.implicitHeight
                visible: icon.status !== Image.Null

                // Tinted on the CPU, once per colour: an effect would need a layer and a shader.
                IconImage {
                    id: icon
                    objectName: "icon"
                    sourceSize.width: 72
                    sourceSize.height: 72
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                    source: dialog.getIconFromType(dialog.type)
                    color: dialog.getIconColorFromType(dialog.type)
                }
            }
            Text {
                id: heading
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                font.bold: true
                font.pixelSize: theme.default_font.pixelSize + 1
                color: theme.light_text_color
                elide: Text.ElideRight
            }
            Text {
                id: message
                width: parent.width
                font: theme.default_font
                color: theme.default_text_color
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                objectName: "preamble"
                width: parent.width
                text: dialog.confirmationPreamble
                font: theme.default_font
                color: theme.default_text_color
                linkColor: "white"
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignLeft
                visible: dialog.confirmationPreamble !== "" && dialog.showConfirmation
                onLinkActivated: (link) => Qt.openUrlExternally(link)
            }
            CustomCheckbox {
                id: confirmationBox
                objectName: "confirmationCheckbox"
                checkboxTextStr: dialog.confirmationText
                checkboxTextColor: "white"
                visible: dialog.showConfirmation
            }
            RecessedTextInput {
                id: input
                objectName: "inputField"
                width: parent.width
                backgroundColor: Qt.lighter(theme.default_bg_color, 1.5)
                focus: true
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 10

                FlatButton {
                    id: cancelButton
                    objectName: "cancelButton"
                    text: "Cancel"
                    onClicked: {
                        dialog.close()
                        dialog.cancelled()
                    }
                }
                FlatButton {
                    id: okButton
                    objectName: "okButton"
                    text: "OK"
                    isDefault: true
                    enabled: (confirmationBox.checked || !dialog.showConfirmation)
                             && (!input.visible || input.text.trim() !== "")
                    onClicked: {
                        dialog.close()
                        dialog.accepted()
                    }
                }
                FlatButton {
                    id: negateButton
                    objectName: "negateButton"
                    visible: false
                    onClicked: {
                        dialog.close()
                        dialog.negated()
                    }
                }
            }
        }
    }
}
