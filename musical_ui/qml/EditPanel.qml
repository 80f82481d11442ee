import QtQuick
import com.marrowlane.vell_ui

// Placeholder of the editing panel under its final name: the properties, child names and
// signals that the main window and its controller use, with the playlist in its left
// third and without the other lists and tools yet.
Rectangle {
    id: panel

    property alias songListControl: songList
    property Item markerListControl: null
    property Item eventListControl: null
    property alias editBarControl: editBar
    property string logVersionText: "Log v0.0"
    property bool oscEnable: true
    property bool showMixer: false
    property Item mixerControl: null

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
    signal editSelectedEventItem()
    signal songIndexChanged()

    color: theme.default_bg_color

    VellTheme { id: theme }

    BasicBevel {}

    SongListView {
        id: songList
        objectName: "songListView"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        width: parent.width / 3
    }

    Item {
        id: editBar
        objectName: "editBar"

        signal saveButton()
        signal shareButton()
    }
}
