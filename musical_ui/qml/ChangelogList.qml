import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import com.marrowlane.vell_ui

// One list of the event log manager: a title, column headers and the versions with their
// modification times. Choosing a row reports listHasFocus, so that the window can clear
// the other list. Uses the theme of the window it sits in.
Item {
    id: changelog

    property bool isLocal: true
    property alias model: listView.model
    property alias index: listView.currentIndex
    property var titles: ["Log Version", "Modified"]
    property int rowHeight: 30
    property var colWidths: [listView.width * 0.35, listView.width * 0.65]
    property int leftSpacerWidth: 10
    property alias title: titleText.text

    signal listHasFocus(bool isLocal)

    function isSelected() {
        return index > -1
    }

    Component.onCompleted: listView.currentIndex = -1

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 5

        Text {
            id: titleText
            Layout.alignment: Qt.AlignHCenter
            font.pixelSize: 16
            color: "white"
        }

        // Its width follows the list's, never the other way round.
        Row {
            Layout.fillWidth: true
            Layout.preferredWidth: 0
            Layout.preferredHeight: 20
            spacing: 1

            Rectangle {
                width: changelog.leftSpacerWidth
                height: 20
                color: "transparent"
            }
            Repeater {
                model: changelog.titles

                Text {
                    required property int index
                    required property string modelData
                    width: changelog.colWidths[index]
                    text: modelData
                    font.pixelSize: 14
                    font.bold: true
                    color: theme.default_text_header_color
                }
            }
        }

        ListView {
            id: listView
            Layout.fillWidth: true
            Layout.fillHeight: true
            highlightFollowsCurrentItem: true
            flickableDirection: Flickable.VerticalFlick
            clip: true
            currentIndex: -1

            Rectangle {
                anchors.fill: parent
                z: -1
                color: Qt.lighter(theme.default_bg_color, 1.25)
            }

            delegate: Item {
                id: row
                required property int index
                required property string version
                required property string modified
                readonly property color textColor: ListView.isCurrentItem ? "white" : theme.default_text_color
                height: changelog.rowHeight
                width: ListView.view ? ListView.view.width : 50

                MouseArea {
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.LeftButton
                    onClicked: {
                        listView.currentIndex = row.index
                        changelog.listHasFocus(changelog.isLocal)
                    }
                }
                Row {
                    Rectangle {
                        width: changelog.leftSpacerWidth
                        height: 20
                        color: "transparent"
                    }
                    Text {
                        width: changelog.colWidths[0]
                        height: changelog.rowHeight
                        text: row.version
                        font.pixelSize: 14
                        elide: Text.ElideRight
                        verticalAlignment: Text.AlignVCenter
                        color: row.textColor
                    }
                    Text {
                        width: changelog.colWidths[1]
                        height: changelog.rowHeight
                        text: row.modified
                        font.pixelSize: 14
                        elide: Text.ElideRight
                        verticalAlignment: Text.AlignVCenter
                        color: row.textColor
                    }
                }
            }

            highlight: Rectangle {
                width: listView.currentItem ? listView.currentItem.width : 0
                height: listView.currentItem ? listView.currentItem.height : 0
                color: theme.default_selected_color
                y: listView.currentItem ? listView.currentItem.y : 0
                Behavior on y {
                    SmoothedAnimation { duration: 250 }
                }
            }

            ScrollBar.vertical: ScrollBar {
                policy: listView.contentHeight > listView.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                visible: listView.contentHeight > listView.height
                background: Rectangle {
                    implicitWidth: 20
                    color: Qt.lighter(theme.default_bg_color, 0.7)
                }
                contentItem: Rectangle {
                    implicitWidth: 6
                    implicitHeight: 100
                    color: parent.hovered ? theme.default_bg_color : Qt.lighter(theme.default_bg_color, 0.9)
                    BasicBevel {}
                }
            }
        }
    }
}
