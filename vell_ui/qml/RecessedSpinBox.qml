import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts

// A minus button, a recessed field and a plus button. The buttons only signal: the owner
// changes the value, clamps it and may enable or disable the buttons itself.
Item {
    id: control

    property alias value: input.text
    property int intValue: 1
    property bool editable: true
    property real inputWidth: 50
    property int from: 0
    property int to: 99
    property real textIndent: 5
    readonly property alias decrementButton: minus
    readonly property alias incrementButton: plus
    property var defaultValue: "∞"
    property bool inputFocus: false
    // Kept for the owner; the spin box itself reads neither.
    property bool underflowWithInfinite: false
    property bool dirty: false

    signal decrementValue()
    signal incrementValue()
    signal textEdited()
    signal editingFinished()

    height: 25
    width: row.implicitWidth + 2

    Component.onCompleted: {
        intValue = defaultValue === "∞" ? from : parseInt(defaultValue)
        value = String(defaultValue)
    }

    // Assigned rather than bound, so that an owner may override the buttons until the
    // value next changes.
    onIntValueChanged: {
        minus.enabled = intValue > from
        plus.enabled = intValue < to
    }

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 0

        FlatButton {
            id: minus
            objectName: "decrementButton"
            text: "-"
            Layout.preferredWidth: 25
            Layout.preferredHeight: 25
            onClicked: control.decrementValue()
        }
        RecessedTextInput {
            id: input
            objectName: "input"
            Layout.preferredWidth: control.inputWidth
            Layout.fillWidth: true
            Layout.preferredHeight: 25
            horizontalAlignment: TextInput.AlignHCenter
            editable: control.editable
            textIndent: control.textIndent
            focus: control.inputFocus
            onTextEdited: control.textEdited()
            onEditingFinished: control.editingFinished()
        }
        FlatButton {
            id: plus
            objectName: "incrementButton"
            text: "+"
            Layout.preferredWidth: 25
            Layout.preferredHeight: 25
            onClicked: control.incrementValue()
        }
    }
}
