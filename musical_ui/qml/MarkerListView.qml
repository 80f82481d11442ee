import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import com.marrowlane.vell_ui

// The current song's markers with their bar and beat, in tick order. The row the
// playhead passed last is shaded while it is not the current row. A click reports the
// row (a click that changes it, twice); a double click asks to edit the marker.
Item {
    id: control

    property alias model: list.model
    property alias currentIndex: list.currentIndex
    property int passedIndex: -1
    property int marker_loc_col_width: 100
    readonly property int itemRowHeight: 25
    readonly property int headerRowHeight: 35

    signal currentItemChanged(int index)
    signal editSelectedItem()
    signal itemClicked()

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
                anchors.leftMargin: 10
                spacing: 0

                Text {
                    objectName: "nameHeader"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    text: "Marker Name"
                    horizontalAlignment: Text.AlignLeft
                    verticalAlignment: Text.AlignVCenter
                    color: theme.default_text_header_color
                    font: theme.default_font
                }
                Text {
                    objectName: "locationHeader"
                    Layout.preferredWidth: control.marker_loc_col_width
                    Layout.fillHeight: true
                    clip: true
                    text: "Location"
                    horizontalAlignment: Text.AlignLeft
                    verticalAlignment: Text.AlignVCenter
                    color: theme.default_text_header_color
                    font: theme.default_font
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: theme.bevel_width
            color: theme.bevel_dark_color
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: theme.bevel_width
            color: theme.bevel_light_color
        }

        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ListView {
                id: list
                objectName: "markerList"
                anchors.fill: parent
                clip: true
                highlightFollowsCurrentItem: false
                preferredHighlightBegin: 0
                preferredHighlightEnd: 80
                ScrollBar.vertical: CustomScrollBar {}

                onCurrentItemChanged: control.currentItemChanged(list.currentIndex)

                Rectangle {
                    anchors.fill: parent
                    z: -1
                    color: theme.default_bg_color
                }

                highlight: Rectangle {
                    objectName: "markerListHighlight"
                    width: list.currentItem ? list.currentItem.width : 0
                    height: list.currentItem ? list.currentItem.height : 0
                    y: list.currentItem ? list.currentItem.y : 0
                    color: Qt.lighter(theme.default_selected_color, 1.1)
                    Behavior on y {
                        SmoothedAnimation { duration: 250 }
                    }
                }

                delegate: Item {
                    id: row
                    objectName: "markerRow" + index

                    required property int index
                    required property string name
                    required property string location

                    x: 10
                    width: parent ? list.width : 0
                    height: control.itemRowHeight

                    Rectangle {
                        objectName: "passedShade"
                        anchors.fill: parent
                        color: row.index === control.passedIndex && row.index !== list.currentIndex
                               ? Qt.darker(theme.default_selected_color, 1.3) : "transparent"
                    }
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 10
                        spacing: 1

                        Text {
                            id: nameText
                            objectName: "markerName"
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            text: row.name
                            horizontalAlignment: Text.AlignLeft
                            verticalAlignment: Text.AlignVCenter
                            color: "white"
                            font: theme.default_font
                            elide: Text.ElideRight

                            HoverHandler { id: nameHover }
                            VellToolTip {
                                delay: 1000
                                timeout: 5000
                                text: row.name
                                visible: nameHover.hovered && nameText.truncated
                            }
                        }
                        Text {
                            id: locationText
                            objectName: "markerLocation"
                            Layout.preferredWidth: control.marker_loc_col_width
                            Layout.preferredHeight: control.itemRowHeight
                            text: row.location
                            horizontalAlignment: Text.AlignLeft
                            verticalAlignment: Text.AlignVCenter
                            maximumLineCount: 1
                            color: "white"
                            font: theme.default_font
                            elide: Text.ElideRight

                            HoverHandler { id: locationHover }
                            VellToolTip {
                                delay: 1000
                                timeout: 5000
                                text: row.location
                                visible: locationHover.hovered && locationText.truncated
                            }
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            list.currentIndex = row.index
                            control.itemClicked()
                            control.currentItemChanged(list.currentIndex)
                        }
                        onDoubleClicked: control.editSelectedItem()
                    }
                }
            }
        }
    }
}
