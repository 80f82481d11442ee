import QtQuick
import QtQuick.Controls.Basic

// A keyboard-navigable list of two text columns (model roles "first" and "second")
// with a sliding selection bar. It reads the theme of the file that places it,
// under the id theme.
ListView {
    id: view

    property int rowHeight: 30
    property var colWidths: [width / 2, width / 2]
    property var leftSpacerWidth: 10

    clip: true
    activeFocusOnTab: true
    headerPositioning: ListView.OverlayHeader
    highlightFollowsCurrentItem: true
    highlightMoveDuration: 250
    highlightMoveVelocity: -1
    flickableDirection: Flickable.VerticalFlick
    keyNavigationWraps: false

    Rectangle {
        parent: view
        anchors.fill: parent
        z: -1
        color: Qt.lighter(theme.default_bg_color, 1.25)
    }
    Rectangle {
        objectName: "focusFrame"
        parent: view
        anchors.fill: parent
        z: 2
        color: "transparent"
        border.width: 2
        border.color: theme.default_selected_color_intense
        opacity: 0.7
        visible: view.activeFocus
    }

    highlight: Rectangle {
        width: view.width
        height: view.rowHeight
        color: theme.default_selected_color
    }

    delegate: Item {
        id: row

        required property int index
        required property string first
        required property string second
        readonly property bool isCurrent: ListView.isCurrentItem

        width: parent ? parent.width : 125
        height: view.rowHeight

        FocusHighlight {
            visible: view.activeFocus && row.isCurrent
        }
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton
            hoverEnabled: true
            onClicked: {
                view.currentIndex = row.index
                view.forceActiveFocus()
            }
        }
        Row {
            Rectangle {
                width: view.leftSpacerWidth
                height: 20
                color: "transparent"
            }
            Text {
                width: view.colWidths[0]
                height: view.rowHeight
                text: row.first
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                font: theme.default_font
                color: row.isCurrent ? "white" : theme.default_text_color
            }
            Text {
                width: view.colWidths[1]
                height: view.rowHeight
                text: row.second
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                font: theme.default_font
                color: row.isCurrent ? "white" : theme.default_text_color
            }
        }
    }

    ScrollBar.vertical: CustomScrollBar {}
}
