import QtQuick

// A plain white text field with black text: the field of the spin box.
Rectangle {
    id: control

    property alias text: edit.text
    property alias editable: edit.enabled
    property alias horizontalAlignment: edit.horizontalAlignment

    signal editingFinished()

    height: 25
    color: "white"

    TextEdit {
        id: edit
        objectName: "edit"
        anchors.fill: parent
        anchors.leftMargin: 15
        anchors.rightMargin: 15
        textFormat: TextEdit.PlainText
        color: "black"
        verticalAlignment: TextEdit.AlignVCenter
        selectByMouse: true

        onEditingFinished: control.editingFinished()
    }
}
