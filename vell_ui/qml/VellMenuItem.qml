import QtQuick
import QtQuick.Controls.Basic

// A menu row with plain white text on a dark background. It reads the theme of the file
// that places it, under the id theme.
MenuItem {
    id: item

    property alias menuText: label.text

    Rectangle {
        objectName: "rowBackground"
        anchors.fill: parent
        color: Qt.darker(theme.default_bg_color, 1.1)
    }
    Text {
        id: label
        objectName: "rowText"
        anchors.fill: parent
        color: "white"
        leftPadding: 10
        topPadding: 10
        font.pixelSize: theme.default_font.pixelSize
    }
}
