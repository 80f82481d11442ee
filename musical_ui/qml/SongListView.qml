import QtQuick
import QtQuick.Controls.Basic
import com.marrowlane.vell_ui

// The playlist: song number, attacca state icon and name of each song. A click on a row
// asks for that song; a click on the icon asks to advance the song's state.
Item {
    id: root

    property alias model: list.model
    property alias currentIndex: list.currentIndex
    readonly property int numberColumnWidth: 45
    readonly property int statusColumnWidth: 60
    readonly property int rowHeight: 25
    readonly property int headerHeight: 35

    signal itemClicked(int index)
    signal attaccaStateChanged(string song_number)
    // For the edit panel; the view itself never emits it.
    signal currentItemChanged(int index)

    function iconFor(status) {
        return status === "x" ? "qrc:/images/x.svg"
                              : status === "continue" ? "qrc:/images/down.svg" : "qrc:/images/check.svg"
    }
    function tipFor(status) {
        return status === "x" ? "Skip song"
                              : status === "continue" ? "Auto-play next song (attacca)" : "Play song when cued"
    }

    VellTheme { id: theme }

    Column {
        anchors.fill: parent
        anchors.margins: theme.bevel_width

        Rectangle {
            id: header
            objectName: "songListHeader"
            width: parent.width
            height: root.headerHeight
            color: theme.default_bg_color

            Text {
                objectName: "numberHeader"
                width: root.numberColumnWidth
                height: parent.height
                text: "#"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: theme.default_text_header_color
                font: theme.default_font
            }
            Text {
                objectName: "stateHeader"
                x: root.numberColumnWidth
                width: root.statusColumnWidth
                height: parent.height
                text: "State"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: theme.default_text_header_color
                font: theme.default_font

                MouseArea {
                    id: stateHeaderArea
                    anchors.fill: parent
                    hoverEnabled: true
                }
                VellToolTip {
                    delay: 500
                    text: "Click icons below to change the playback state"
                    visible: stateHeaderArea.containsMouse
                }
            }
            Text {
                objectName: "nameHeader"
                x: root.numberColumnWidth + root.statusColumnWidth
                height: parent.height
                text: "Song Name"
                verticalAlignment: Text.AlignVCenter
                color: theme.default_text_header_color
                font: theme.default_font
            }
        }
        Rectangle {
            width: parent.width
            height: theme.bevel_width
            color: theme.bevel_dark_color
        }
        Rectangle {
            width: parent.width
            height: theme.bevel_width
            color: theme.bevel_light_color
        }

        Rectangle {
            width: parent.width
            height: parent.height - header.height - 2 * theme.bevel_width
            color: theme.default_bg_color

            ListView {
                id: list
                objectName: "songList"
                anchors.fill: parent
                clip: true
                preferredHighlightBegin: 0
                preferredHighlightEnd: 80
                highlightFollowsCurrentItem: false
                ScrollBar.vertical: CustomScrollBar {}

                highlight: Rectangle {
                    objectName: "songListHighlight"
                    width: list.width
                    height: root.rowHeight
                    color: theme.default_selected_color
                    y: list.currentItem ? list.currentItem.y : 0
                    Behavior on y {
                        SmoothedAnimation { duration: 250 }
                    }
                }

                delegate: Item {
                    id: row
                    objectName: "songRow" + index

                    required property int index
                    required property string song_number
                    required property var status
                    required property string song_name

                    width: list.width
                    height: root.rowHeight

                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            list.currentIndex = row.index
                            root.itemClicked(row.index)
                        }
                    }
                    Text {
                        objectName: "songNumber"
                        width: root.numberColumnWidth
                        height: parent.height
                        text: row.song_number
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: "white"
                        font: theme.default_font
                    }
                    Image {
                        id: stateIcon
                        objectName: "stateIcon"
                        x: root.numberColumnWidth + (root.statusColumnWidth - width) / 2
                        anchors.verticalCenter: parent.verticalCenter
                        width: 20
                        height: 20
                        sourceSize.width: 20
                        sourceSize.height: 20
                        fillMode: Image.PreserveAspectFit
                        source: root.iconFor(row.status)

                        MouseArea {
                            id: iconArea
                            anchors.fill: parent
                            hoverEnabled: true
                            onClicked: root.attaccaStateChanged(row.song_number)
                        }
                        VellToolTip {
                            objectName: "stateToolTip"
                            delay: 500
                            text: root.tipFor(row.status)
                            visible: iconArea.containsMouse
                        }
                    }
                    Text {
                        objectName: "songName"
                        x: root.numberColumnWidth + root.statusColumnWidth
                        width: parent.width - x - 40
                        height: parent.height
                        text: row.song_name
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: "white"
                        font: theme.default_font
                    }
                }
            }
        }
    }
}
