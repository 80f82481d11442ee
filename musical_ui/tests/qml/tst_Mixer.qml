import QtQuick
import QtTest
import com.marrowlane.musical_ui

Item {
    id: stage
    width: 1200
    height: 600

    ListModel {
        id: melodic
        ListElement { displayname: "Accordion"; value: 21 }
        ListElement { displayname: "Acoustic Bass"; value: 32 }
        ListElement { displayname: "Acoustic Grand Piano"; value: 0 }
        ListElement { displayname: "Acoustic Guitar Nylon"; value: 24 }
    }
    ListModel {
        id: kits
        ListElement { displayname: "808/909 Drums"; value: 25 }
        ListElement { displayname: "Standard Drums"; value: 0 }
    }
    ListModel {
        id: rows
        ListElement { name: "Piano"; isMuted: false; isSolo: false; volumeScaledDb: 1.0; pan: 0.0; instrument: 0 }
    }

    Component {
        id: trackComponent
        MixerTrack {}
    }
    Component {
        id: sectionComponent
        MixerSectionInstruments {}
    }
    Component {
        id: buttonComponent
        OutlineButton {}
    }
    Component {
        id: viewComponent
        MixerView { width: 1000; height: 500 }
    }

    TestCase {
        name: "Mixer"
        when: windowShown

        function test_aTrackSelectsItsInstrumentWithoutReportingIt() {
            const track = createTemporaryObject(trackComponent, stage,
                                                { instrumentModel: melodic, instrument: 24, name: "Guitar" })
            const spy = createTemporaryQmlObject("import QtTest; SignalSpy { signalName: \"instrumentSet\" }", stage)
            spy.target = track
            const box = findChild(track, "instrumentBox")
            compare(box.currentIndex, 3)
            compare(box.displayText, "Acoustic Guitar Nylon")
            wait(0)
            compare(spy.count, 0)
            box.currentIndex = 0
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], 21)
        }

        function test_aDrumProgramThatIsNoKitSelectsNothing() {
            const track = createTemporaryObject(trackComponent, stage, { instrumentModel: kits, instrument: 5 })
            compare(findChild(track, "instrumentBox").currentIndex, -1)
        }

        function test_aMuteClickWritesTheRow() {
            rows.setProperty(0, "isMuted", false)
            const section = createTemporaryObject(sectionComponent, stage, { tracks: rows, width: 900 })
            tryVerify(function() { return findChild(section, "muteButton") !== null })
            mouseClick(findChild(section, "muteButton"))
            compare(rows.get(0).isMuted, true)
        }

        function test_outlineButtonLooks() {
            const button = createTemporaryObject(buttonComponent, stage, { controlColor: "#D3AF37" })
            const label = findChild(button, "label")
            compare(button.border.color, Qt.color("#333333"))
            compare(label.color, Qt.color("gray"))
            button.checked = true
            compare(button.border.color, Qt.color("#D3AF37"))
            button.enabled = false
            compare(label.color, Qt.color("dimgray"))
        }

        function test_theClickRowAndTheHiddenRows() {
            const mixer = createTemporaryObject(viewComponent, stage)
            mixer.clickVolumeControlValueScaledDb = 0.7866278611
            compare(findChild(mixer, "clickVolumeText").text, "-6.0 dB")
            compare(findChild(mixer, "clickVolumeSlider").from, Math.exp(-15 / 25))
            compare(findChild(mixer, "resetMixerButton").text, "Reset Mixer")
            for (const name of ["tempoScaleLabel", "tempoScaleSlider", "transposeLabel", "transposeSlider"])
                compare(findChild(mixer, name).visible, false, name)
            compare(findChild(findChild(mixer, "settingsPanel"), "titleBar").visible, false)
            mixer.showTempoScale = true
            compare(findChild(mixer, "tempoScaleSlider").visible, true)
            compare(findChild(mixer, "title").text, "General Settings")
        }

        function test_theClickSliderSendsDecibels() {
            const mixer = createTemporaryObject(viewComponent, stage)
            const spy = createTemporaryQmlObject("import QtTest; SignalSpy { signalName: \"clickVolumeSet\" }", stage)
            spy.target = mixer
            const slider = findChild(mixer, "clickVolumeSlider")
            slider.value = Math.exp(-6 / 25)
            slider.moved()
            compare(spy.count, 1)
            fuzzyCompare(spy.signalArguments[0][0], -6, 1e-9)
        }
    }
}
