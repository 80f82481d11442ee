import QtQuick
import QtQuick.Window
import QtQuick.Controls.Basic
import QtQuick.Controls.impl

// The modal message window: a tinted icon for the kind of message, a bold heading, the
// message, optional acknowledgement and "Do not show again" boxes, and one OK button.
// Escape, Return and Enter all run the OK action.
Window {
    id: dialog

    property string type: "INFO"
    // Shadows the window caption, which stays empty.
    property alias title: heading.text
    property alias text: message.text
    property bool showCheckbox: false
    property bool makeNeverShowSecret: false
    property bool toggleNeverShowHeld: false
    property bool largerWindow: false
    property bool acknowledgeCheckbox: false
    property string okCheckboxString: "Acknowledge"

    readonly property int fixedWidth: largerWindow ? 500 : 325
    readonly property int fixedHeight: content.height + 32
    // The key that reveals the never-show box: Option on macOS, Control everywhere else.
    readonly property bool neverShowKeyIsAlt: Qt.platform.os === "osx" || Qt.platform.os === "macos"

    signal accepted()
    signal checkboxConfirmed()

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

    // A ticked never-show box counts even while the modifier that revealed it is up.
    function runOkAction() {
        if (neverShowBox.checked)
            dialog.checkboxConfirmed()
        dialog.accepted()
        dialog.close()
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

    // Once the secret box has been revealed, it shows exactly while the modifier is held.
    onToggleNeverShowHeldChanged: if (makeNeverShowSecret) neverShowBox.visible = toggleNeverShowHeld

    VellTheme { id: theme }

    // Sized from the window, not its content item, which has no size until shown.
    Item {
        id: keyArea
        x: 16
        y: 16
        width: dialog.width - 32
        height: content.height
        focus: true

        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Escape || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                okButton.clicked()
                event.accepted = true
                return
            }
            if (event.isAutoRepeat) {
                event.accepted = true
                return
            }
            const modifierKey = dialog.neverShowKeyIsAlt ? Qt.Key_Alt : Qt.Key_Control
            const modifier = dialog.neverShowKeyIsAlt ? Qt.AltModifier : Qt.ControlModifier
            if (event.key === modifierKey || (event.modifiers & modifier))
                dialog.toggleNeverShowHeld = true
            event.accepted = false
        }
        Keys.onReleased: (event) => {
            if (event.isAutoRepeat)
                return
            const modifier = dialog.neverShowKeyIsAlt ? Qt.AltModifier : Qt.ControlModifier
            dialog.toggleNeverShowHeld = (event.modifiers & modifier) !== 0
        }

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
                objectName: "message"
                width: parent.width
                font: theme.default_font
                color: theme.default_text_color
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                onLinkActivated: (link) => Qt.openUrlExternally(link)

                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.NoButton
                    cursorShape: message.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
                }
            }
            CustomCheckbox {
                id: acknowledgeBox
                objectName: "acknowledgeCheckbox"
                anchors.horizontalCenter: parent.horizontalCenter
                checkboxTextStr: dialog.okCheckboxString
                visible: dialog.acknowledgeCheckbox
            }
            CustomCheckbox {
                id: neverShowBox
                objectName: "neverShowCheckbox"
                anchors.horizontalCenter: parent.horizontalCenter
                checkboxTextStr: "Do not show again"
                visible: dialog.showCheckbox || (dialog.makeNeverShowSecret && dialog.toggleNeverShowHeld)
            }
            FlatButton {
                id: okButton
                objectName: "okButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "OK"
                isDefault: true
                enabled: !dialog.acknowledgeCheckbox || acknowledgeBox.checked
                onClicked: dialog.runOkAction()
            }
        }
    }
}
