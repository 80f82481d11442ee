import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import com.marrowlane.vell_ui
import "../SfxRequestValues.js" as Values

// The "Custom Audio Parameters" window: an audio file of the operator's own (or, with
// usesCustomAudioFile false, a shipped effect), play or stop, volume, fades and looping.
// It validates nothing; OK hands the values to the host and closes the window.
EditTool {
    id: tool

    property bool usesCustomAudioFile: true
    property alias fileUrl: fileControl.fileUrl
    property alias filename: fileControl.value
    property alias commandIndex: commandBox.currentIndex
    property alias effectModel: effectBox.model
    readonly property alias effectId: effectBox.currentValue
    property alias effectIdIndex: effectBox.currentIndex
    property alias effectText: effectBox.displayText
    property alias outputPathsModel: outputPathBox.model
    readonly property alias outputPath: outputPathBox.currentValue
    property alias outputPathIndex: outputPathBox.currentIndex
    property alias name: nameField.text
    property alias volume: volumeSlider.value
    property alias pan: panSlider.value
    property alias reverb: reverbSlider.value
    property alias fadeIn: fadeInField.text
    property alias fadeOut: fadeOutField.text
    property alias loop: loopBox.checked
    property bool isNameDirty: false
    property int prefColumnWidth: 200

    signal updateCustomAudioEntry(url fileUrl, int commandIndex, real volume, real pan, int fadeIn, int fadeOut,
                                  bool loop)
    signal toolClosing()

    function setOutputPathIndexFromName(name) {
        outputPathIndex = Values.outputPathIndexOf(outputPathBox, name)
    }

    // Only the file goes into the request, never the effect choice.
    function confirm() {
        updateCustomAudioEntry(fileUrl, commandIndex, Values.gainOfPosition(volume), pan,
                               Values.fadeMilliseconds(fadeIn), Values.fadeMilliseconds(fadeOut), loop)
        close()
    }

    function followEffect() {
        if (!isNameDirty)
            nameField.text = effectText
    }

    width: content.implicitWidth + 50
    height: content.implicitHeight + 50
    flags: Qt.CustomizeWindowHint | Qt.Dialog | Qt.WindowTitleHint | Qt.WindowCloseButtonHint
    title: "Custom Audio Parameters"

    // OK, Cancel and the title bar all end here.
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

        GridLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignLeft
            columns: 2

            Text {
                text: qsTr("Name")
                font: tool.theme.default_font
                color: tool.theme.default_text_color
                visible: false
            }
            RecessedTextInput {
                id: nameField
                objectName: "nameField"
                Layout.preferredWidth: tool.prefColumnWidth
                visible: false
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
                Layout.topMargin: 5
                Layout.bottomMargin: 2
            }
            FileInputControl {
                id: fileControl
                objectName: "fileControl"
                spacing: 15
                nameFilters: ["WAV Files (*.wav)", "All files (*)"]
                Layout.preferredWidth: tool.prefColumnWidth
                Layout.alignment: Qt.AlignLeft
                Layout.topMargin: 5
                visible: tool.usesCustomAudioFile
            }
            CustomComboBox {
                id: effectBox
                objectName: "effectBox"
                textRole: "displayname"
                valueRole: "sfxid"
                Layout.preferredWidth: tool.prefColumnWidth
                Layout.alignment: Qt.AlignLeft
                Layout.topMargin: 5
                Layout.bottomMargin: 2
                visible: !tool.usesCustomAudioFile
            }

            Text {
                text: qsTr("Command")
                font: tool.theme.default_font
                color: tool.theme.default_text_color
                Layout.alignment: Qt.AlignLeft
                Layout.bottomMargin: 2
            }
            CustomComboBox {
                id: commandBox
                objectName: "commandBox"
                textRole: "displayName"
                valueRole: "commandIndex"
                Layout.preferredWidth: tool.prefColumnWidth
                Layout.alignment: Qt.AlignLeft
                Layout.bottomMargin: 2
                model: ListModel {
                    ListElement { displayName: "Play"; commandIndex: 0 }
                    ListElement { displayName: "Stop"; commandIndex: 1 }
                }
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
                value: 0.7866278611
                Layout.preferredWidth: tool.prefColumnWidth
                Layout.alignment: Qt.AlignLeft
                // Here the level shows only under the pointer, not for the focus.
                toolTip.visible: volumeSlider.hovered
            }

            Text {
                text: qsTr("Pan")
                font: tool.theme.default_font
                color: tool.theme.default_text_color
                visible: false
            }
            VellCustomSlider {
                id: panSlider
                objectName: "panSlider"
                from: 0
                to: 100
                value: 50
                zeroMark: 50
                Layout.preferredWidth: tool.prefColumnWidth
                visible: false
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
            Layout.topMargin: 5
            onOkayClicked: tool.confirm()
            onCancelClicked: tool.close()
        }

        EventIdLabel {
            objectName: "eventIdLabel"
            value: tool.eventId
            visible: !tool.usesCustomAudioFile
        }
    }
}
