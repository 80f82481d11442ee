import QtQuick
import com.marrowlane.vell_ui

// The window of a tempo scaling: its range and the percentage of the written tempo.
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

    signal createTempoRequest(string startBar, int startBeat, string endBar, int endBeat, int count)
    signal changeTempoRequest(string startBar, int startBeat, string endBar, int endBeat, int count)
    signal tempoToolClosing()

    function confirm() {
        if (confirmed)
            return
        confirmed = true
        validate()
        if (isEdit)
            changeTempoRequest(panel.inBar, parseInt(panel.inBeat), panel.outBar, parseInt(panel.outBeat), intValue)
        else
            createTempoRequest(panel.inBar, parseInt(panel.inBeat), panel.outBar, parseInt(panel.outBeat), intValue)
        close()
    }

    function increment() {
        intValue = intValue + 1
        value = String(intValue)
        spinBox.incrementButton.enabled = intValue < spinBox.to
        spinBox.decrementButton.enabled = true
    }

    function decrement() {
        intValue = intValue - 1
        value = String(intValue)
        spinBox.decrementButton.enabled = intValue > spinBox.from
        spinBox.incrementButton.enabled = true
    }

    // Takes a typed number into intValue, kept within from and to.
    function clampTyped(number) {
        if (number <= spinBox.from) {
            intValue = spinBox.from
            value = String(intValue)
            spinBox.decrementButton.enabled = false
            spinBox.incrementButton.enabled = true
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

    function validate() {
        const number = parseInt(value)
        if (isNaN(number)) {
            value = String(intValue)
            return
        }
        clampTyped(number)
    }

    title: isEdit ? "Edit Tempo Scale" : "Scale Tempo"
    width: panel.comboBoxWidth * 2.5
    height: column.implicitHeight + 50

    onWindowClosing: tempoToolClosing()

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
            showSelectAll: true
            onPressEnter: root.confirm()
            onInBarInputChanged: root.inBarChanged()
            onInBeatInputChanged: root.inBeatChanged()
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Percent Change"
            font.pixelSize: 14
            color: root.theme.default_text_color
        }
        RecessedSpinBox {
            id: spinBox
            objectName: "countSpinBox"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 100
            from: 50
            to: 200
            defaultValue: 100
            inputWidth: 45
            inputFocus: true
            onIncrementValue: root.increment()
            onDecrementValue: root.decrement()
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
            visible: false
        }
    }
}
