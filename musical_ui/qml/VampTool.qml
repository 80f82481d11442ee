import QtQuick
import com.marrowlane.vell_ui

// The window of a vamp: its range and its count, "∞" for an endless vamp.
// OK sends the change request when an existing event is edited, else the create request,
// once: Return in a closed chooser reaches both the panel and the column.
EditTool {
    id: root

    property alias barModel: panel.inBarModel
    property alias inBarModel: panel.inBarModel
    property alias intValue: spinBox.intValue
    property alias value: spinBox.value
    // Set by the first OK; a later one does nothing.
    property bool confirmed: false

    signal createVampRequest(string startBar, int startBeat, string endBar, int endBeat, int count)
    signal changeVampRequest(string startBar, int startBeat, string endBar, int endBeat, int count)
    signal vampToolClosing()

    function confirm() {
        if (confirmed)
            return
        confirmed = true
        validate()
        if (isEdit)
            changeVampRequest(panel.inBar, parseInt(panel.inBeat), panel.outBar, parseInt(panel.outBeat), intValue)
        else
            createVampRequest(panel.inBar, parseInt(panel.inBeat), panel.outBar, parseInt(panel.outBeat), intValue)
        close()
    }

    // "∞" stands for count 0, an endless vamp.
    function increment() {
        if (value === "∞")
            intValue = 1
        else
            intValue = intValue + 1
        value = String(intValue)
        spinBox.incrementButton.enabled = intValue < spinBox.to
        spinBox.decrementButton.enabled = true
    }

    function decrement() {
        if (value === "1") {
            intValue = 0
            value = "∞"
            spinBox.decrementButton.enabled = false
        } else {
            intValue = intValue - 1
            value = String(intValue)
        }
        spinBox.incrementButton.enabled = true
    }

    function showEndless() {
        intValue = spinBox.from
        value = "∞"
        spinBox.decrementButton.enabled = false
        spinBox.incrementButton.enabled = true
    }

    function validate() {
        const number = parseInt(value)
        if (isNaN(number) || number <= spinBox.from) {
            showEndless()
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

    title: isEdit ? "Edit Vamp" : "Create Vamp"
    width: panel.comboBoxWidth * 2.5
    height: column.implicitHeight + 50

    onWindowClosing: vampToolClosing()

    Column {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 25 }
        spacing: 15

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
            text: "Vamp Count"
            font.pixelSize: 14
            color: root.theme.default_text_color
        }
        RecessedSpinBox {
            id: spinBox
            objectName: "countSpinBox"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 125
            from: 0
            to: 500
            defaultValue: "∞"
            inputWidth: 45
            inputFocus: true
            onIncrementValue: root.increment()
            onDecrementValue: root.decrement()
            Component.onCompleted: decrementButton.enabled = false
            onEditingFinished: root.validate()
        }
        StandardEditButtons {
            width: column.width
            onOkayClicked: root.confirm()
            onCancelClicked: root.close()
        }
        EventIdLabel {
            objectName: "eventIdLabel"
            value: root.eventId
            visible: true
        }
    }
}
