import QtQuick
import QtQuick.Layouts
import com.marrowlane.vell_ui

// Placeholder of the editing panel under its final name: the properties, child names and
// signals that the main window and its controller use, with the edit bar across the top
// (its tool buttons relayed as the panel's signals) and the playlist in the left third
// below it, without the other lists yet.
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
        SongListView {
            id: songList
            objectName: "songListView"
            Layout.fillHeight: true
            Layout.preferredWidth: panel.width / 3
        }
    }
}
