import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Controls.impl
import com.marrowlane.vell_ui

// The window of a click resolution: its range and one of the values its meter allows,
// shown as noteheads. OK sends the change request when an existing event is edited, else
// the create request, once: Return in a closed chooser reaches both the panel and the
// column.
EditTool {
    id: root

    property alias barModel: panel.inBarModel
    property alias inBarModel: panel.inBarModel
    readonly property int intValue: parseInt(clickBox.displayText)
    property alias clickCountModel: clickBox.model
    property alias clickCountIndex: clickBox.currentIndex
    // Set by the first OK; a later one does nothing.
    property bool confirmed: false

    signal createClickRequest(string startBar, int startBeat, string endBar, int endBeat, int count)
    signal changeClickRequest(string startBar, int startBeat, string endBar, int endBeat, int count)
    signal updateAvailableClicks()
    signal clickToolClosing()

    function confirm() {
        if (confirmed)
            return
        confirmed = true
        if (isEdit)
            changeClickRequest(panel.inBar, parseInt(panel.inBeat), panel.outBar, parseInt(panel.outBeat), intValue)
        else
            createClickRequest(panel.inBar, parseInt(panel.inBeat), panel.outBar, parseInt(panel.outBeat), intValue)
        close()
    }

    title: isEdit ? "Edit Click Resolution" : "Change Click Resolution"
    width: panel.comboBoxWidth * 2.5
    height: column.implicitHeight + 50

    onWindowClosing: clickToolClosing()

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
            onInBarInputChanged: {
                root.inBarChanged()
                root.updateAvailableClicks()
            }
            onOutBarInputChanged: root.updateAvailableClicks()
            onInBeatInputChanged: {
                root.inBeatChanged()
                root.updateAvailableClicks()
            }
            onOutBeatInputChanged: root.updateAvailableClicks()
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Click Resolution"
            font.pixelSize: 14
            color: root.theme.default_text_color
        }
        CustomComboBox {
            id: clickBox
            objectName: "clickCountInput"
            anchors.horizontalCenter: parent.horizontalCenter
            width: panel.comboBoxWidth
            focus: true
            mainLabel.visible: false

            // Tinted on the CPU, once per colour: an effect would need a layer and a shader.
            IconImage {
                id: shownNotehead
                objectName: "shownNotehead"
                anchors.centerIn: parent
                width: 20
                height: 20
                sourceSize: Qt.size(20, 20)
                source: clickBox.displayText === "" ? "" : "qrc:/images/notehead-" + clickBox.displayText + ".svg"
                color: "white"
            }

            delegate: ItemDelegate {
                id: clickRow
                required property var modelData
                width: ListView.view ? ListView.view.width : implicitWidth
                implicitHeight: 40
                highlighted: ListView.isCurrentItem
                background: Rectangle {
                    color: clickRow.highlighted || clickRow.hovered ? Qt.lighter(clickBox.default_popup_bg_color, 1.3)
                                                                   : clickBox.default_popup_bg_color
                }
                contentItem: Item {
                    IconImage {
                        id: rowNotehead
                        objectName: "rowNotehead"
                        anchors.centerIn: parent
                        width: 25
                        height: 25
                        sourceSize: Qt.size(25, 25)
                        source: "qrc:/images/notehead-" + clickRow.modelData + ".svg"
                        color: "white"
                    }
                }
            }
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
