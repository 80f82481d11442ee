import QtQuick
import QtQuick.Controls.Basic

// The single-line text field that looks sunk into the surface. It shows, selects and
// relays what is typed; its owner validates.
Rectangle {
    id: control

    property alias text: field.text
    property color textColor: editable ? theme.default_text_color : Qt.lighter(theme.default_text_color, 0.8)
    property bool editable: true
    property alias horizontalAlignment: field.horizontalAlignment
    property real textIndent: 5
    property font font: theme.default_font
    readonly property alias field: field
    property color backgroundColor: editable ? Qt.lighter(theme.default_bg_color, 1.25)
                                             : Qt.lighter(Qt.lighter(theme.default_bg_color, 1.25), 0.8)
    property real rectHeight: field.implicitHeight + 6

    signal textEdited()
    signal editingFinished()

    implicitHeight: rectHeight
    implicitWidth: field.implicitWidth
    clip: true
    color: backgroundColor

    // Focus given to the control goes on to the field.
    onActiveFocusChanged: if (activeFocus) field.forceActiveFocus()

    VellTheme { id: theme }

    RecessedBevel {}

    Rectangle {
        objectName: "focusFrame"
        anchors.fill: parent
        color: "transparent"
        border.width: 2
        border.color: theme.default_selected_color_intense
        opacity: 0.7
        visible: field.activeFocus
    }

    TextInput {
        id: field
        anchors.fill: parent
        anchors.leftMargin: control.textIndent
        enabled: control.editable
        font: control.font
        color: control.textColor
        verticalAlignment: TextInput.AlignVCenter
        selectByMouse: true
        selectionColor: theme.default_selected_color_intense
        activeFocusOnTab: true
        clip: true
        // The context menu takes the focus; the selection it acts on must survive that.
        persistentSelection: true

        onActiveFocusChanged: if (activeFocus) selectAll()
        onTextEdited: control.textEdited()
        onEditingFinished: control.editingFinished()
    }

    MouseArea {
        anchors.fill: field
        acceptedButtons: Qt.RightButton
        enabled: control.editable
        onClicked: {
            contextMenu.active = true
            contextMenu.item.popup(field, 0, 0)
        }
    }

    // Made at the first right click: a window holds many fields, and few see their menu.
    Loader {
        id: contextMenu
        active: false
        sourceComponent: VellCustomMenu {
            objectName: "contextMenu"

            Action {
                objectName: "copyAction"
                text: "Copy"
                enabled: field.selectedText !== ""
                onTriggered: field.copy()
            }
            Action {
                objectName: "cutAction"
                text: "Cut"
                enabled: field.selectedText !== ""
                onTriggered: field.cut()
            }
            Action {
                objectName: "pasteAction"
                text: "Paste"
                onTriggered: field.paste()
            }
        }
    }
}
