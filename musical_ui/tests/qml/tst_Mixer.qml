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
    // Rows that choose from the lists above, and the sections of a mixer view.
    ListModel { id: choosingRows }
    ListModel { id: sectionRows }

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

        // count rows of the melodic list, the last one of the drum kits.
        function fillRows(count) {
            choosingRows.clear()
            for (let i = 0; i < count; ++i)
                choosingRows.append({ name: "Track " + i, isMuted: false, isSolo: false, volumeScaledDb: 1.0, pan: 0.0,
                                      instrument: i === count - 1 ? 25 : 24,
                                      instrumentModel: i === count - 1 ? kits : melodic })
        }

        function instrumentBoxes(item) {
            let boxes = []
            if (item.objectName === "instrumentBox")
                boxes.push(item)
            for (let i = 0; i < item.children.length; ++i)
                boxes = boxes.concat(instrumentBoxes(item.children[i]))
            return boxes
        }

        function test_theInstrumentNamesFitTheirColumn() {
            fillRows(2)
            const section = createTemporaryObject(sectionComponent, stage, { tracks: choosingRows, width: 700 })
            let boxes = []
            tryVerify(function() { boxes = instrumentBoxes(section); return boxes.length === 2 })
            waitForRendering(section)
            const head = findChild(section, "trackHeader").children[2]
            compare(head.text, "Instrument")
            for (const box of boxes) {
                compare(box.mainLabel.truncated, false, box.displayText)
                compare(box.width, head.width)
                compare(box.mapToItem(section, 0, 0).x, head.mapToItem(section, 0, 0).x)
            }
            compare(boxes[0].displayText, "Acoustic Guitar Nylon")
        }

        function test_aNarrowPanelCutsANameShortAndShowsItWholeOnHover() {
            fillRows(2)
            const section = createTemporaryObject(sectionComponent, stage, { tracks: choosingRows, width: 340 })
            let box = null
            tryVerify(function() { box = instrumentBoxes(section)[0]; return box !== undefined })
            waitForRendering(section)
            verify(box.mainLabel.truncated)
            const tip = findChild(box, "instrumentToolTip")
            compare(tip.visible, false)
            mouseMove(box, box.width / 2, box.height / 2)
            tryCompare(tip, "visible", true)
            compare(tip.text, "Acoustic Guitar Nylon")
            mouseMove(stage, stage.width - 1, stage.height - 1)
        }

        function test_theViewShowsItsScrollBarWhenItScrolls() {
            fillRows(12)
            sectionRows.clear()
            sectionRows.append({ name: "Instruments", tooltip: "", tracksModel: choosingRows, isMuted: false,
                                 isSolo: false })
            const mixer = createTemporaryObject(viewComponent, stage, { height: 300 })
            mixer.mixerModel = sectionRows
            const scroller = findChild(mixer, "mixerScroller")
            const bar = findChild(mixer, "mixerScrollBar")
            tryVerify(function() { return scroller.contentHeight > scroller.height })
            waitForRendering(mixer)
            verify(bar.visible)
            verify(bar.size < 1)
            verify(bar.contentItem.visible && bar.contentItem.opacity > 0.5, "the handle is drawn")
            verify(bar.width > 0)
            verify(findChild(mixer, "settingsPanel").width <= scroller.width - bar.width,
                   "the sections leave the bar its room")

            mixer.height = 2000
            tryVerify(function() { return scroller.contentHeight <= scroller.height })
            tryVerify(function() { return !bar.visible || bar.contentItem.opacity === 0 })
        }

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
