import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts

// Cancel and OK at the right of a tool window. Return means OK, whichever button has the
// focus; Escape means Cancel.
Item {
    id: buttons

    readonly property alias cancelButton: cancel
    readonly property alias okButton: ok

    signal okayClicked()
    signal cancelClicked()

    implicitWidth: row.implicitWidth
    implicitHeight: cancel.implicitHeight

    Keys.onEscapePressed: cancelClicked()
    Keys.onReturnPressed: okayClicked()

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 20

        Rectangle {
            Layout.fillWidth: true
            color: "transparent"
        }
        FlatButton {
            id: cancel
            objectName: "cancelButton"
            text: qsTr("Cancel")
            Layout.alignment: Qt.AlignRight
            Layout.preferredWidth: 80
            onClicked: buttons.cancelClicked()

            FocusHighlight {
                visible: cancel.activeFocus
            }
        }
        FlatButton {
            id: ok
            objectName: "okButton"
            text: qsTr("OK")
            isDefault: true
            Layout.alignment: Qt.AlignRight
            Layout.preferredWidth: cancel.Layout.preferredWidth
            onClicked: buttons.okayClicked()

            FocusHighlight {
                visible: ok.activeFocus
            }
        }
    }
}
