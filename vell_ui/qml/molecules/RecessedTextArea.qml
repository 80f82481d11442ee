import QtQuick
import QtQuick.Controls.Basic
import com.marrowlane.vell_ui

// The multi-line variant of the recessed text field. It shows, selects and relays what is
// typed; its owner validates.
Rectangle {
    id: control

    property alias text: area.text
    property bool editable: true
    property alias horizontalAlignment: area.horizontalAlignment
    property real textIndent: 0

    // Declared for owners written against the single-line field; a multi-line text edit
    // has no per-edit notification to relay, so this is never emitted.
    signal textEdited()
    signal editingFinished()

    implicitWidth: area.implicitWidth
    implicitHeight: area.implicitHeight
    color: Qt.lighter(theme.default_bg_color, 1.25)

    // Focus given to the control goes on to the text area.
    onActiveFocusChanged: if (activeFocus) area.forceActiveFocus()

    VellTheme { id: theme }

    RecessedBevel {}

    TextEdit {
        id: area
        objectName: "area"
        anchors.fill: parent
        anchors.leftMargin: control.textIndent
        enabled: control.editable
        verticalAlignment: TextEdit.AlignTop
        wrapMode: TextEdit.NoWrap
        color: theme.default_text_color
        font: theme.default_font
        selectByMouse: true
        activeFocusOnTab: true
        clip: true
        focus: true

        onActiveFocusChanged: if (activeFocus) selectAll()
        onEditingFinished: control.editingFinished()
    }
}
