import QtQuick
import QtQuick.Controls.Basic
import com.marrowlane.vell_ui

// A recessed text field with a label above it.
Item {
    id: control

    property string text: qsTr("Label")
    property alias value: input.text
    readonly property alias theme: ownTheme
    property bool hasFocus: false
    readonly property alias field: input.field
    property int spacing: 5
    property int fontSize: 16

    implicitHeight: label.height + spacing + input.height
    implicitWidth: label.implicitWidth + input.implicitWidth

    onHasFocusChanged: if (hasFocus) input.field.forceActiveFocus()

    VellTheme { id: ownTheme }

    Text {
        id: label
        objectName: "label"
        width: control.width
        text: control.text
        font.pixelSize: control.fontSize
        color: ownTheme.default_text_color
    }

    RecessedTextInput {
        id: input
        anchors.top: label.bottom
        anchors.topMargin: control.spacing
        width: control.width

        // Owners watch the control's text for every edit of the value.
        onTextEdited: control.textChanged()
    }
}
