import QtQuick
import QtTest
import com.marrowlane.musical_ui

Item {
    id: stage
    width: 1366
    height: 400

    EditPanel {
        id: panel
        anchors.fill: parent
    }

    ListModel {
        id: markers
        ListElement { name: "A"; location: "1|1" }
        ListElement { name: "B"; location: "2|1" }
        ListElement { name: "C"; location: "3|1" }
    }

    Component {
        id: panelWithMixer
        EditPanel { width: 1366; height: 400; showMixer: true }
    }

    SignalSpy { id: markerSelected; target: panel; signalName: "markerSelected" }
    SignalSpy { id: songIndexChanged; target: panel; signalName: "songIndexChanged" }

    TestCase {
        name: "EditPanel"
        when: windowShown

        function init() {
            panel.showMixer = false
            markerSelected.clear()
            songIndexChanged.clear()
        }

        function test_theMixerTabShowsOnlyWithTheMixer() {
            const mixerTab = findChild(panel, "mixerTab")
            compare(mixerTab.visible, false)
            compare(mixerTab.text, "Mixer  ")
            compare(findChild(panel, "markerPages").currentIndex, 0)
            compare(panel.markerListControl.visible, true)
            panel.showMixer = true
            compare(mixerTab.visible, true)
            compare(findChild(panel, "markerPages").currentIndex, 1)
            compare(panel.mixerControl.visible, true)
            compare(panel.markerListControl.visible, false)
            compare(findChild(panel, "markerListTab").text, "Marker List")
            compare(findChild(panel, "playlistTab").text, "Playlist")
            compare(findChild(panel, "eventListTab").text, "Event List")
        }

        // Behind the mixer, the marker list is made when its tab is first chosen and stays.
        function test_behindTheMixerTheMarkerListIsMadeWhenItsTabIsChosen() {
            const made = createTemporaryObject(panelWithMixer, stage)
            compare(made.markerListControl, null)
            mouseClick(findChild(made, "markerListTab"))
            const list = made.markerListControl
            verify(list !== null)
            compare(list.visible, true)
            mouseClick(findChild(made, "mixerTab"))
            compare(made.markerListControl, list)
            compare(list.visible, false)
        }

        function test_aMarkerRowClickIsTheMarkersRow() {
            panel.markerListControl.model = markers
            tryVerify(function() { return findChild(panel.markerListControl, "markerRow2") !== null })
            mouseClick(findChild(panel.markerListControl, "markerRow2"))
            compare(markerSelected.count, 1)
            compare(markerSelected.signalArguments[0][0], 2)
        }

        function test_aSongChangeIsReportedOnce() {
            panel.songListControl.currentItemChanged(1)
            compare(songIndexChanged.count, 1)
        }

        function test_theEditBarsToolsArriveAsThePanelsSignals_data() {
            return [
                { tag: "caesura", bar: "caesuraButton", panel: "caesuraButtonPressed" },
                { tag: "cut", bar: "cutButton", panel: "cutButtonPressed" },
                { tag: "marker", bar: "markerButton", panel: "markerButtonPressed" },
                { tag: "skip", bar: "skipButton", panel: "skipButtonPressed" },
                { tag: "vamp", bar: "vampButton", panel: "vampButtonPressed" },
                { tag: "osc", bar: "oscButton", panel: "oscButtonPressed" },
                { tag: "transpose", bar: "transposeButton", panel: "transposeButtonPressed" },
                { tag: "tempo", bar: "tempoScaleButton", panel: "tempoButtonPressed" },
                { tag: "repeat", bar: "repeatButton", panel: "repeatButtonPressed" },
                { tag: "click", bar: "clickButton", panel: "clickButtonPressed" },
            ]
        }
        function test_theEditBarsToolsArriveAsThePanelsSignals(data) {
            const spy = createTemporaryQmlObject("import QtTest; SignalSpy {}", stage)
            spy.target = panel
            spy.signalName = data.panel
            const bar = findChild(panel, "editBar")
            verify(bar === panel.editBarControl)
            bar[data.bar]()
            compare(spy.count, 1)
        }

        function test_theLogVersionShowsItsTip() {
            compare(panel.logVersionText, "Log v0.0")
            const label = findChild(panel, "logVersion")
            compare(label.text, "Log v0.0")
            const tip = findChild(panel, "logVersionToolTip")
            compare(tip.text, "Event log version")
            compare(tip.delay, 500)
            mouseMove(label, label.width / 2, label.height / 2)
            tryVerify(function() { return tip.visible })
            panel.logVersionText = "Log v1.0"
            compare(label.text, "Log v1.0")
        }
    }
}
