import QtQuick
import com.marrowlane.vell_ui

// The window shared by the edit tools that take a range of bars and beats and, for most,
// one number below it. The tool gives the title, the number's label and its bounds, and
// turns rangeConfirmed into its own create or change request.
// OK confirms once: Return in a closed chooser reaches both the panel and the column.
EditTool {
    id: root

    property alias barModel: panel.inBarModel
    property alias inBarModel: panel.inBarModel
    property alias showSelectAll: panel.showSelectAll
    property alias intValue: spinBox.intValue
    property alias value: spinBox.value
    // A range-only tool hides the number and gives the focus to the range.
    property bool hasNumber: true
    property string numberLabel
    property alias from: spinBox.from
    property alias to: spinBox.to
    property alias defaultValue: spinBox.defaultValue
    property alias numberWidth: spinBox.width
    property alias numberInputWidth: spinBox.inputWidth
    // The number checked when its field loses the focus, not only on OK.
    property bool validatesOnEdit: false
    // The lowest number stands for "endless" and is shown as "∞".
    property bool endlessAtFrom: false
    // Text that is not a number leaves the field and the number as they are, rather
    // than showing the number again.
    property bool keepsTextThatIsNoNumber: false
    property bool showsEventId: false
    // Set by the first OK; a later one does nothing.
    property bool confirmed: false

    signal rangeConfirmed(var startBar, var startBeat, var endBar, var endBeat)

    function confirm() {
        if (confirmed)
            return
        confirmed = true
        if (hasNumber)
            validate()
        rangeConfirmed(panel.inBar, panel.inBeat, panel.outBar, panel.outBeat)
        close()
    }

    function increment() {
        if (endlessAtFrom && value === "∞")
            intValue = spinBox.from + 1
        else
            intValue = intValue + 1
        value = String(intValue)
        spinBox.incrementButton.enabled = intValue < spinBox.to
        spinBox.decrementButton.enabled = true
    }

    function decrement() {
        if (endlessAtFrom && value === String(spinBox.from + 1)) {
            showLowest()
            return
        }
        intValue = intValue - 1
        value = String(intValue)
        spinBox.decrementButton.enabled = intValue > spinBox.from
        spinBox.incrementButton.enabled = true
    }

    function showLowest() {
        intValue = spinBox.from
        value = endlessAtFrom ? "∞" : String(intValue)
        spinBox.decrementButton.enabled = false
        spinBox.incrementButton.enabled = true
    }

    // Takes the typed text into intValue, kept within from and to. A number is the whole
    // text but for blanks around it, an optional sign and digits: parseInt alone takes
    // "3abc" as 3 and "1.9" as 1.
    function validate() {
        const text = String(value).trim()
        const number = /^[+-]?[0-9]+$/.test(text) ? parseInt(text, 10) : NaN
        if (isNaN(number)) {
            if (endlessAtFrom)
                showLowest()
            else if (!keepsTextThatIsNoNumber)
                value = String(intValue)
        } else if (number <= spinBox.from) {
            showLowest()
        } else if (number >= spinBox.to) {
            intValue = spinBox.to
            value = String(intValue)
            spinBox.incrementButton.enabled = false
            spinBox.decrementButton.enabled = true
        } else {
            intValue = number
            spinBox.incrementButton.enabled = true
            spinBox.decrementButton.enabled = true
        }
    }

    width: panel.comboBoxWidth * 2.5
    height: column.implicitHeight + 50

    Column {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 25 }
        spacing: 15
        focus: !root.hasNumber

        Keys.onEscapePressed: root.close()
        Keys.onReturnPressed: root.confirm()

        BarAndBeatPanel {
            id: panel
            objectName: "barAndBeatPanel"
            panelWidth: column.width
            onPressEnter: root.confirm()
            onInBarInputChanged: root.inBarChanged()
            onInBeatInputChanged: root.inBeatChanged()
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.hasNumber
            text: root.numberLabel
            font.pixelSize: 14
            color: root.theme.default_text_color
        }
        RecessedSpinBox {
            id: spinBox
            objectName: "countSpinBox"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.hasNumber
            width: 125
            to: 500
            inputWidth: 45
            inputFocus: root.hasNumber
            onIncrementValue: root.increment()
            onDecrementValue: root.decrement()
            onEditingFinished: if (root.validatesOnEdit) root.validate()
            Component.onCompleted: if (root.endlessAtFrom) decrementButton.enabled = false
        }
        StandardEditButtons {
            width: column.width
            onOkayClicked: root.confirm()
            onCancelClicked: root.close()
        }
        EventIdLabel {
            objectName: "eventIdLabel"
            value: root.eventId
            visible: root.showsEventId
        }
    }
}
