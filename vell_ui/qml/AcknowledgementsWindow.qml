import QtQuick
import QtQuick.Window
import QtQuick.Controls.Basic
import QtQuick.Layouts

// The licence notices of the components the program is built from, in a read-only,
// selectable text that scrolls with an always visible bar.
Window {
    id: window

    property alias acknowledgementText: textView.text

    width: 640
    height: 480
    visible: true
    modality: Qt.ApplicationModal
    flags: Qt.WindowCloseButtonHint | Qt.CustomizeWindowHint | Qt.Dialog | Qt.WindowTitleHint
    color: theme.default_bg_color

    VellTheme { id: theme }

    Item {
        anchors.fill: parent
        anchors.margins: 15

        ColumnLayout {
            anchors.fill: parent
            spacing: 10

            Text {
                Layout.fillWidth: true
                text: qsTr("Marrow Lane Services uses a variety of software components in its code. We acknowledge the following software components and licenses used in our code.")
                font: theme.default_font
                color: theme.light_text_color
                wrapMode: Text.WordWrap
            }
            Flickable {
                id: panel
                objectName: "textPanel"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                interactive: false
                contentWidth: width
                contentHeight: textView.implicitHeight

                ScrollBar.vertical: CustomScrollBar { policy: ScrollBar.AlwaysOn }

                TextEdit {
                    id: textView
                    objectName: "acknowledgementText"
                    width: panel.width - 24
                    font: theme.default_font
                    color: theme.default_text_color
                    wrapMode: TextEdit.WordWrap
                    readOnly: true
                    selectByMouse: true
                    selectionColor: theme.default_selected_color_intense

                    MouseArea {
                        anchors.fill: parent
                        acceptedButtons: Qt.NoButton
                        cursorShape: Qt.IBeamCursor
                    }
                }
            }
            FlatButton {
                Layout.alignment: Qt.AlignHCenter
                text: "Close"
                isDefault: true
                onClicked: window.close()
            }
        }
    }
}
