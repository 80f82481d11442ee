import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import com.marrowlane.vell_ui

// The current song's change-log events: an icon, the in and out locations, the kind and
// a short value. A click reports the row; a double click asks to edit the event, except
// an OSC event while OSC is off.
Item {
    id: control

    property alias model: list.model
    property alias currentIndex: list.currentIndex
    property var headerNames: ["", "In", "Out", "Type", "Value"]
    property var headerWidths: [0.07, 0.22, 0.22, 0.19, 0.3]
    readonly property int itemRowHeight: 25
    readonly property int headerRowHeight: 35
    property int headerBarWidth: list.width - scrollBar.width - 10
    property bool enableOsc: true

    signal currentItemChanged(int index)
    signal editSelectedItem()

    function getSourceImage(type) {
        switch (type) {
        case "Caesura": return "qrc:/images/caesura.svg"
        case "Click": return "qrc:/images/click_event.svg"
        case "Cut": return "qrc:/images/cut.svg"
        case "Fermata":
        case "Skip": return "qrc:/images/fermata_event.svg"
        case "Repeat": return "qrc:/images/repeat_event.svg"
        case "Tempo":
        case "TempoScale": return "qrc:/images/tempo_event.svg"
        case "Vamp": return "qrc:/images/vamp_event.svg"
        case "Transpose": return "qrc:/images/transpose_event.svg"
        case "Sfx": return "qrc:/images/sfx.svg"
        case "Ambient Sfx": return "qrc:/images/ambient_audio_event.svg"
        case "OSC": return "qrc:/images/lan.svg"
        default: return ""
        }
    }
    function columnWidth(column) {
        return Math.floor(control.headerWidths[column] * control.headerBarWidth)
    }

    VellTheme { id: theme }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: theme.bevel_width
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: control.headerRowHeight
            color: theme.default_bg_color

            RowLayout {
                anchors.fill: parent
                spacing: 0

                Repeater {
                    model: control.headerNames

                    Text {
                        required property int index
                        required property string modelData

                        objectName: "eventHeader" + index
                        Layout.preferredWidth: control.columnWidth(index)
                        Layout.fillHeight: true
                        text: modelData
                        horizontalAlignment: Text.AlignLeft
                        verticalAlignment: Text.AlignVCenter
                        color: theme.default_text_header_color
                        font: theme.default_font
                    }
                }
                Item {
                    Layout.fillWidth: true
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: theme.bevel_width
            color: theme.bevel_dark_color

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.ArrowCursor
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: theme.bevel_width
            color: theme.bevel_light_color

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.ArrowCursor
            }
        }

        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ListView {
                id: list
                objectName: "eventList"
                anchors.fill: parent
                clip: true
                highlightFollowsCurrentItem: false
                preferredHighlightBegin: 0
                preferredHighlightEnd: 80
                ScrollBar.vertical: CustomScrollBar { id: scrollBar }

                onCurrentItemChanged: control.currentItemChanged(list.currentIndex)

                Rectangle {
                    anchors.fill: parent
                    z: -1
                    color: theme.default_bg_color
                }

                highlight: Rectangle {
                    objectName: "eventListHighlight"
                    width: list.currentItem ? list.currentItem.width : 0
                    height: list.currentItem ? list.currentItem.height : 0
                    y: list.currentItem ? list.currentItem.y : 0
                    color: theme.default_selected_color
                    Behavior on y {
                        SmoothedAnimation { duration: 250 }
                    }
                }

                delegate: Item {
                    id: row
                    objectName: "eventRow" + index

                    required property int index
                    required property string type
                    required property string count
                    required property string out
                    // "in" is a word of the language: it is read through the row's model.
                    required property var model
                    readonly property string inLocation: model["in"]

                    x: 10
                    width: list.width
                    height: control.itemRowHeight

                    RowLayout {
                        anchors.fill: parent
                        spacing: 0

                        Item {
                            Layout.preferredWidth: control.columnWidth(0)
                            Layout.preferredHeight: inText.height

                            Image {
                                objectName: "eventIcon"
                                anchors.centerIn: parent
                                height: inText.height
                                width: parent.width
                                fillMode: Image.PreserveAspectFit
                                smooth: true
                                source: control.getSourceImage(row.type)
                            }
                        }
                        Text {
                            id: inText
                            objectName: "eventIn"
                            Layout.preferredWidth: control.columnWidth(1)
                            text: row.inLocation
                            horizontalAlignment: Text.AlignLeft
                            color: "white"
                            font: theme.default_font
                            elide: Text.ElideRight
                        }
                        Text {
                            objectName: "eventOut"
                            Layout.preferredWidth: control.columnWidth(2)
                            text: row.out
                            horizontalAlignment: Text.AlignLeft
                            color: "white"
                            font: theme.default_font
                            elide: Text.ElideRight
                        }
                        Text {
                            objectName: "eventType"
                            Layout.preferredWidth: control.columnWidth(3)
                            text: row.type
                            horizontalAlignment: Text.AlignLeft
                            color: "white"
                            font: theme.default_font
                            elide: Text.ElideRight
                        }
                        Text {
                            objectName: "eventValue"
                            Layout.preferredWidth: control.headerWidths[4] * control.headerBarWidth
                            Layout.maximumWidth: control.headerWidths[4] * control.headerBarWidth - scrollBar.width
                            text: row.count
                            horizontalAlignment: Text.AlignLeft
                            color: "white"
                            font: theme.default_font
                            elide: Text.ElideRight
                        }
                        Item {
                            Layout.fillWidth: true
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            list.currentIndex = row.index
                            control.currentItemChanged(row.index)
                        }
                        onDoubleClicked: {
                            if (row.type !== "OSC" || control.enableOsc)
                                control.editSelectedItem()
                        }
                    }
                }
            }
        }
    }
}
