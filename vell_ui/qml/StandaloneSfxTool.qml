import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import "SfxRequestValues.js" as Values

// The window in which the operator creates or edits one sound-effect instance: a named use
// of a shipped effect with its volume, pan, fades and looping. It validates nothing; OK
// hands every value to the host in one request and hides the window.
EditTool {
    id: tool

    property alias outputPathsModel: outputPathBox.model
    readonly property alias outputPath: outputPathBox.currentValue
    property alias outputPathIndex: outputPathBox.currentIndex
    property alias effectModel: effectBox.model
    readonly property alias effectId: effectBox.currentValue
    property alias effectIdIndex: effectBox.currentIndex
    property alias effectText: effectBox.displayText
    property alias name: nameField.text
    property alias volume: volumeSlider.value
    property alias pan: panSlider.value
    property alias reverb: reverbSlider.value
    property alias fadeIn: fadeInField.text
    property alias fadeOut: fadeOutField.text
    property alias loop: loopBox.checked
    property bool isNameDirty: false
    property int prefColumnWidth: 200

    signal createRequest(string name, string outputPath, int outputPathIndex, string effectId, int effectIdIndex,
                         real volume, real pan, int reverb, int fadeIn, int fadeOut, int repeats)
    signal changeRequest(string name, string outputPath, int outputPathIndex, string effectId, int effectIdIndex,
                         real volume, real pan, int reverb, int fadeIn, int fadeOut, int repeats)
    signal toolClosing()

    function setOutputPathIndexFromName(name) {
        outputPathIndex = Values.outputPathIndexOf(outputPathBox, name)
    }

    function confirm() {
        const request = isEdit ? changeRequest : createRequest
        request(name, Values.textOrEmpty(outputPath), outputPathIndex, Values.textOrEmpty(effectId), effectIdIndex,
                Values.gainOfPosition(volume), pan, Math.trunc(reverb), Values.fadeMilliseconds(fadeIn),
                Values.fadeMilliseconds(fadeOut), loop ? -1 : 0)
        hide()
        toolClosing()
    }

    function cancel() {
        hide()
        toolClosing()
    }

    // Until the operator types a name, the name is the chosen effect's.
    function followEffect() {
        if (!isNameDirty)
            nameField.text = effectText
    }

    width: content.implicitWidth + 50
    height: content.implicitHeight + 50
    flags: Qt.CustomizeWindowHint | Qt.Dialog | Qt.WindowTitleHint | Qt.WindowCloseButtonHint
    title: isEdit ? qsTr("Edit ") + qsTr("Instance") : qsTr("Create ") + qsTr("Instance")

    // OK and Cancel only hide the window and keep a typed name; a real close forgets it.
    onWindowClosing: {
        isNameDirty = false
        toolClosing()
    }
    onEffectTextChanged: followEffect()
    onIsNameDirtyChanged: followEffect()

    ColumnLayout {
        id: content
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 25 }
        spacing: 15
        focus: true

        Keys.onReturnPressed: tool.confirm()
        Keys.onEscapePressed: tool.cancel()

        GridLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignLeft
            columns: 2

            Text {
                text: qsTr("Name")
                font: tool.theme.default_font
                color: tool.theme.default_text_color
                Layout.alignment: Qt.AlignLeft
            }
            RecessedTextInput {
                id: nameField
                objectName: "nameField"
                Layout.preferredWidth: tool.prefColumnWidth
                Layout.alignment: Qt.AlignLeft
                onTextEdited: tool.isNameDirty = true
            }

            Text {
                text: qsTr("Output Path")
                font: tool.theme.default_font
                color: tool.theme.default_text_color
                visible: false
            }
            CustomComboBox {
                id: outputPathBox
                objectName: "outputPathBox"
                textRole: "path_name"
                valueRole: "path_id"
                Layout.preferredWidth: tool.prefColumnWidth
                visible: false
            }

            Text {
                text: qsTr("Source File")
                font: tool.theme.default_font
                color: tool.theme.default_text_color
                Layout.alignment: Qt.AlignLeft
            }
            CustomComboBox {
                id: effectBox
                objectName: "effectBox"
                textRole: "displayname"
                valueRole: "sfxid"
                Layout.preferredWidth: tool.prefColumnWidth
                Layout.alignment: Qt.AlignLeft
            }

            Text {
                text: qsTr("Volume")
                font: tool.theme.default_font
                color: tool.theme.default_text_color
                Layout.alignment: Qt.AlignLeft
            }
            VellCustomVolumeSlider {
                id: volumeSlider
                objectName: "volumeSlider"
                Layout.preferredWidth: tool.prefColumnWidth
                Layout.alignment: Qt.AlignLeft
            }

            Text {
                text: qsTr("Pan")
                font: tool.theme.default_font
                color: tool.theme.default_text_color
                Layout.alignment: Qt.AlignLeft
            }
            VellCustomSlider {
                id: panSlider
                objectName: "panSlider"
                from: 0
                to: 100
                value: 50
                zeroMark: 50
                Layout.preferredWidth: tool.prefColumnWidth
                Layout.alignment: Qt.AlignLeft

                VellToolTip {
                    objectName: "panToolTip"
                    delay: 500
                    visible: panSlider.hovered || panSlider.activeFocus
                    text: "Value: " + panSlider.value.toFixed(2)
                }
            }

            Text {
                text: qsTr("Reverb")
                font: tool.theme.default_font
                color: tool.theme.default_text_color
                visible: false
            }
            VellCustomSlider {
                id: reverbSlider
                objectName: "reverbSlider"
                from: 0
                to: 100
                value: 50
                showZeroMark: false
                Layout.preferredWidth: tool.prefColumnWidth
                visible: false
            }

            Text {
                text: qsTr("Fade In (sec)")
                font: tool.theme.default_font
                color: tool.theme.default_text_color
                Layout.alignment: Qt.AlignLeft
            }
            RecessedTextInput {
                id: fadeInField
                objectName: "fadeInField"
                Layout.preferredWidth: tool.prefColumnWidth / 2
                Layout.alignment: Qt.AlignLeft
            }

            Text {
                text: qsTr("Fade Out (sec)")
                font: tool.theme.default_font
                color: tool.theme.default_text_color
                Layout.alignment: Qt.AlignLeft
            }
            RecessedTextInput {
                id: fadeOutField
                objectName: "fadeOutField"
                Layout.preferredWidth: tool.prefColumnWidth / 2
                Layout.alignment: Qt.AlignLeft
            }

            CustomCheckbox {
                id: loopBox
                objectName: "loopBox"
                checkboxTextStr: qsTr("Loop")
                Layout.alignment: Qt.AlignLeft
            }
        }

        StandardEditButtons {
            objectName: "editButtons"
            Layout.alignment: Qt.AlignHCenter
            onOkayClicked: tool.confirm()
            onCancelClicked: tool.cancel()
        }

        EventIdLabel {
            objectName: "eventIdLabel"
            value: tool.eventId
        }
    }
}
