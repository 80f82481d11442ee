import QtQuick
import QtQuick.Controls.Basic

// An integer field between a minus and a plus button, kept within from and to, with an
// optional "Infinite" value one step below from.
Item {
    id: control

    property int intValue: 1
    property alias value: field.text
    property int from: 0
    property int to: 99
    property bool underflowWithInfinite: false
    property alias editable: field.editable

    signal validateInput()

    height: 25

    function lowest() {
        return underflowWithInfinite ? from - 1 : from
    }

    // Keeps the value within its limits, the buttons and the text in step with it. A
    // correction is itself a change and comes back here; it ends once the value holds.
    function settle() {
        if (intValue < lowest()) {
            intValue = from
        } else if (intValue > to) {
            intValue = to
        } else {
            minus.enabled = intValue !== lowest()
            plus.enabled = intValue !== to
            field.text = underflowWithInfinite && intValue === from - 1 ? "Infinite" : String(intValue)
        }
    }

    // Values given at creation are settled together once it completes, whatever the
    // order in which they were set.
    onIntValueChanged: if (internal.completed) settle()
    Component.onCompleted: {
        internal.completed = true
        settle()
    }

    QtObject {
        id: internal
        property bool completed: false
    }

    onValidateInput: {
        const typed = parseInt(field.text, 10)
        if (isNaN(typed)) {
            if (underflowWithInfinite) {
                field.text = "Infinite"
                intValue = from - 1
            } else {
                field.text = String(intValue)
            }
            return
        }
        const limited = Math.max(Math.min(typed, to), from)
        field.text = String(limited)
        intValue = limited
    }

    Row {
        anchors.fill: parent

        FlatButton {
            id: minus
            objectName: "decrementButton"
            text: "-"
            width: 25
            height: 25
            onClicked: control.intValue -= 1
        }
        CustomTextInput {
            id: field
            objectName: "field"
            text: "1"
            width: control.width - 50
            horizontalAlignment: TextEdit.AlignHCenter
            onEditingFinished: control.validateInput()
        }
        FlatButton {
            id: plus
            objectName: "incrementButton"
            text: "+"
            width: 25
            height: 25
            onClicked: control.intValue += 1
        }
    }
}
