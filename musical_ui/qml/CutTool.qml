import QtQuick
import com.marrowlane.vell_ui

// The window of a cut: the range left out.
// OK sends the change request when an existing event is edited, else the create request,
// once: Return in a closed chooser reaches both the panel and the column.
EditTool {
    id: root

    property alias barModel: panel.inBarModel
    property alias inBarModel: panel.inBarModel
    // Set by the first OK; a later one does nothing.
    property bool confirmed: false

    signal createCutRequest(var startBar, var startBeat, var endBar, var endBeat)
    signal changeCutRequest(var startBar, var startBeat, var endBar, var endBeat)
    signal cutToolClosing()

    function confirm() {
        if (confirmed)
            return
        confirmed = true
        if (isEdit)
            changeCutRequest(panel.inBar, panel.inBeat, panel.outBar, panel.outBeat)
        else
            createCutRequest(panel.inBar, panel.inBeat, panel.outBar, panel.outBeat)
        close()
    }

    title: isEdit ? "Edit Cut" : "Create Cut"
    width: panel.comboBoxWidth * 2.5
    height: column.implicitHeight + 50

    onWindowClosing: cutToolClosing()

    Column {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 25 }
        spacing: 15
        focus: true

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
