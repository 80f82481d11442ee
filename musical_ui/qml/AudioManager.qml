import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Window
import com.marrowlane.vell_ui

// The song player's audio output device and output volume.
Window {
    id: window

    property alias outputDeviceModel: deviceBox.model
    property alias outputDeviceIndex: deviceBox.currentIndex
    readonly property alias outputDeviceValue: deviceBox.currentValue
    property alias outputVolume: volumeSlider.value
    // The slider shows decibels as 25 ln(x); this is the linear gain of that level.
    property real outputVolumeLinear: Math.pow(10, 25 * Math.log(outputVolume) / 20)

    signal okay()

    title: qsTr("Audio Manager")
    modality: Qt.ApplicationModal
    flags: Qt.Dialog
    visible: false
    width: 360
    minimumWidth: 360
    maximumWidth: 360
    height: content.implicitHeight + 30

    VellTheme { id: theme }

    Rectangle {
        anchors.fill: parent
        color: theme.default_bg_color
    }

    ColumnLayout {
        id: content
        anchors { top: parent.top; left: parent.left; right: parent.right; margins: 15 }
        spacing: 10

        Text {
            text: qsTr("Audio Output")
            color: theme.light_text_color
            font.pixelSize: 18
        }
        Text {
            text: qsTr("Device")
            color: theme.default_text_color
            font: theme.default_font
        }
        CustomComboBox {
            id: deviceBox
            objectName: "deviceBox"
            Layout.fillWidth: true
            onEnterPressed: window.okay()
        }
        Text {
            objectName: "deviceNote"
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            color: theme.default_text_color
            font: theme.default_font
            text: qsTr("• Bluetooth devices are not supported\n• Adding or removing an audio device while the application is running may cause stability issues")
        }
        Text {
            visible: false
            text: qsTr("Volume")
            color: theme.default_text_color
            font: theme.default_font
        }
        VellCustomSlider {
            id: volumeSlider
            objectName: "volumeSlider"
            visible: false
            Layout.fillWidth: true
            from: 0.04076220398
            to: 1.0
            step: 0.01
            zeroMark: 0.7866278611
            customDisplayFunction: function (value) { return (25 * Math.log(value)).toFixed(3) }
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Value: ") + (25 * Math.log(value)).toFixed(1) + " dB"
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Item { Layout.fillWidth: true }
            FlatButton {
                objectName: "cancelButton"
                text: qsTr("Cancel")
                onClicked: window.close()
            }
            FlatButton {
                objectName: "okButton"
                text: qsTr("OK")
                isDefault: true
                onClicked: window.okay()
            }
        }
    }
}
