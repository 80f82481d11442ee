import QtQuick
import com.marrowlane.vell_ui

// The window of a marker: its bar, beat and text.
// OK sends the change request when an existing event is edited, else the create request,
// once: Return in a closed chooser reaches both the panel and the column.
EditTool {
    id: root

    property alias strValue: markerText.text
    // Set by the first OK; a later one does nothing.
    property bool confirmed: false

    signal createMarkerRequest(string bar, int beat, string text)
    signal changeMarkerRequest(string bar, int beat, string text)
    signal markerToolClosing()

    function confirm() {
        if (confirmed)
            return
        confirmed = true
        if (isEdit)
            changeMarkerRequest(panel.inBar, parseInt(panel.inBeat), strValue)
        else
            createMarkerRequest(panel.inBar, parseInt(panel.inBeat), strValue)
        close()
    }

    title: isEdit ? "Edit Marker" : "Create Marker"
    width: panel.comboBoxWidth * 2.5
    height: column.implicitHeight + 50

    onWindowClosing: markerToolClosing()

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
            hasDuration: false
            onPressEnter: root.confirm()
            onInBarInputChanged: root.inBarChanged()
            onInBeatInputChanged: root.inBeatChanged()
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Marker"
            font.pixelSize: 14
            color: root.theme.default_text_color
        }
        RecessedTextInput {
            id: markerText
            objectName: "markerText"
            width: column.width
            horizontalAlignment: TextInput.AlignLeft
            focus: true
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
