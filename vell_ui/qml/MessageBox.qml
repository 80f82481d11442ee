import QtQuick
import QtQuick.Layouts

// A bare text panel for a long notice, shown by its owner in a window of its own.
Item {
    id: box

    property string text: ""

    signal close()

    width: 500
    height: 500

    ColumnLayout {
        anchors.fill: parent

        Text {
            Layout.alignment: Qt.AlignTop | Qt.AlignLeft
            text: box.text
        }
        Item { Layout.fillHeight: true }
    }
}
