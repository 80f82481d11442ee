import QtQuick
import QtQuick.Layouts
import com.marrowlane.vell_ui

// The lower half of the main window: the edit bar across the top and three columns, the
// playlist, the marker list (with the mixer as a second tab) and the event list with the
// change log's version. Its only logic relays the edit bar's tools and the lists' clicks
// as its own signals; the edit controller reaches the children through the aliases. The
// marker list is made when its tab first shows: behind the mixer it is not drawn at start.
Item {
    id: panel

    property alias songListControl: songList
    property alias markerListControl: markerListLoader.item
    property alias eventListControl: eventList
    property alias editBarControl: editBar
    property alias logVersionText: logVersion.text
    property bool oscEnable: true
    property bool showMixer: false
    property alias mixerControl: mixer

    signal markerSelected(int index)
    signal caesuraButtonPressed()
    signal cutButtonPressed()
    signal markerButtonPressed()
    signal skipButtonPressed()
    signal vampButtonPressed()
    signal oscButtonPressed()
    signal transposeButtonPressed()
    signal tempoButtonPressed()
    signal repeatButtonPressed()
    signal clickButtonPressed()
    signal editSelectedMarkerItem()
    // For the owner; nothing inside the panel emits it.
    signal editSelectedEventItem()
    signal songIndexChanged()

    VellTheme { id: theme }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TimeLineEditorBar {
            id: editBar
            objectName: "editBar"
            Layout.fillWidth: true
            Layout.rightMargin: 15
            enableOsc: panel.oscEnable

            onCaesuraButton: panel.caesuraButtonPressed()
            onCutButton: panel.cutButtonPressed()
            onMarkerButton: panel.markerButtonPressed()
            onSkipButton: panel.skipButtonPressed()
            onVampButton: panel.vampButtonPressed()
            onOscButton: panel.oscButtonPressed()
            onTransposeButton: panel.transposeButtonPressed()
            onTempoScaleButton: panel.tempoButtonPressed()
            onRepeatButton: panel.repeatButtonPressed()
            onClickButton: panel.clickButtonPressed()
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: theme.bevel_width

            Rectangle {
                objectName: "songsColumn"
                Layout.fillHeight: true
                Layout.preferredWidth: panel.width * 0.333333
                Layout.leftMargin: theme.bevel_width + 1
                color: theme.default_bg_color

                BasicBevel {}

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 0

                    CustomTabBar {
                        Layout.fillWidth: true
                        currentIndex: 0

                        CustomTabButton {
                            objectName: "playlistTab"
                            source: "qrc:/images/single_note.svg"
                            text: "Playlist"
                            toolTip.text: "List of songs"
                        }
                    }
                    SongListView {
                        id: songList
                        objectName: "songListView"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        model: ListModel {
                            ListElement { song_number: "01"; status: "plays"; song_name: "" }
                            ListElement { song_number: "02"; status: "plays"; song_name: "" }
                        }

                        onCurrentItemChanged: panel.songIndexChanged()
                    }
                }
            }

            Rectangle {
                objectName: "markersColumn"
                Layout.fillHeight: true
                Layout.preferredWidth: panel.width * 0.333333
                color: theme.default_bg_color

                BasicBevel {}

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 0

                    CustomTabBar {
                        id: markerTabs
                        objectName: "markerTabs"
                        Layout.fillWidth: true
                        currentIndex: panel.showMixer ? 1 : 0

                        onCurrentIndexChanged: if (currentIndex === 0) markerListLoader.active = true

                        CustomTabButton {
                            objectName: "markerListTab"
                            source: "qrc:/images/marker.svg"
                            text: "Marker List"
                            toolTip.text: "Reference markers pre-set to match the score"
                            showHoverEffect: panel.showMixer
                        }
                        CustomTabButton {
                            objectName: "mixerTab"
                            source: "qrc:/images/mixer.svg"
                            text: "Mixer  "
                            toolTip.text: "Control individual parts. This feature is not available in Pellmora."
                            iconScale: 1.4
                            visible: panel.showMixer
                            showHoverEffect: true
                        }
                    }
                    StackLayout {
                        objectName: "markerPages"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        currentIndex: markerTabs.currentIndex

                        Loader {
                            id: markerListLoader
                            objectName: "markerListLoader"
                            // Made with the panel where its tab is current at start, else when
                            // the tab is first chosen; once made it stays.
                            active: false
                            Component.onCompleted: active = markerTabs.currentIndex === 0
                            sourceComponent: MarkerListView {
                                id: markerList
                                objectName: "markerListView"

                                onItemClicked: panel.markerSelected(markerList.currentIndex)
                                onEditSelectedItem: panel.editSelectedMarkerItem()
                            }
                        }
                        MixerView {
                            id: mixer
                            objectName: "mixerView"
                        }
                    }
                }
            }

            Rectangle {
                objectName: "eventsColumn"
                Layout.fillHeight: true
                Layout.preferredWidth: panel.width * 0.33333
                color: theme.default_bg_color

                ColumnLayout {
                    anchors.fill: parent
                    spacing: 0

                    Rectangle {
                        Layout.fillWidth: true
                        Layout.preferredHeight: eventTabs.implicitHeight
                        color: theme.default_bg_color

                        CustomTabBar {
                            id: eventTabs
                            width: parent.width
                            currentIndex: 0

                            CustomTabButton {
                                objectName: "eventListTab"
                                source: "qrc:/images/list.svg"
                                text: "Event List"
                                toolTip.text: "Pre-set and custom events, color-coded by type"
                            }
                        }
                        Text {
                            id: logVersion
                            objectName: "logVersion"
                            x: parent.width - implicitWidth - 20
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Log v0.0"
                            color: theme.default_text_header_color
                            font: theme.default_font

                            MouseArea {
                                id: logVersionArea
                                anchors.fill: parent
                                hoverEnabled: true
                            }
                            VellToolTip {
                                objectName: "logVersionToolTip"
                                delay: 500
                                text: "Event log version"
                                visible: logVersionArea.containsMouse
                            }
                        }
                    }
                    EventListView {
                        id: eventList
                        objectName: "eventListView"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        enableOsc: panel.oscEnable
                    }
                }
            }
        }
    }
}
