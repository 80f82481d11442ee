import QtQuick
import com.marrowlane.vell_ui

// Placeholder of the editing panel under its final name: the properties, child names and
// signals that the main window and its controller use, without the lists and tools yet.
Rectangle {
    id: panel

    property Item songListControl: null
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

    Item {
        id: editBar
        objectName: "editBar"

        signal saveButton()
        signal shareButton()
    }
}
