import QtQuick
import QtTest
import com.marrowlane.vell_ui

Item {
    id: stage
    width: 200
    height: 200

    ListModel {
        id: paths
        ListElement { path_id: "a1"; path_name: "Front" }
        ListElement { path_id: "b2"; path_name: "a1" }
    }
    ListModel {
        id: effects
        ListElement { sfxid: "door"; displayname: "Door slam" }
        ListElement { sfxid: "bell"; displayname: "Church bell" }
    }

    Component {
        id: toolComponent
        SfxPropertyTool {}
    }
    Component {
        id: recorderComponent
        SignalRecorder {}
    }

    TestCase {
        name: "SfxPropertyTool"
        when: windowShown

        property var tool: null
        property var entries: []
        property var recorder: null

        function init() {
            entries = []
            mouseMove(stage, stage.width - 1, stage.height - 1)
        }

        function open(properties) {
            tool = createTemporaryObject(toolComponent, stage, Object.assign({ effectModel: effects }, properties || {}))
            tool.updateCustomAudioEntry.connect(function () { entries.push(Array.prototype.slice.call(arguments)) })
            recorder = createTemporaryObject(recorderComponent, stage)
            recorder.watch(tool, ["toolClosing"])
            tool.show()
            tool.requestActivate()
            tryVerify(() => tool.active)
        }
        function child(name) {
            return findChild(tool.contentItem, name)
        }
        function ok() {
            mouseClick(child("okButton"))
            compare(entries.length, 1)
            return entries[0]
        }

        function test_aNewWindow() {
            open()
            compare(tool.title, "Custom Audio Parameters")
            compare(child("commandBox").displayText, "Play")
            compare(child("volumeSlider").toolTip.text, "Value: -6.0 dB")
            compare([tool.fadeIn, tool.fadeOut, tool.loop], ["", "", false])
            verify(child("fileControl").visible)
            verify(!child("effectBox").visible)
            verify(!child("eventIdLabel").visible)
            for (const hidden of ["nameField", "outputPathBox", "panSlider", "reverbSlider"])
                verify(!child(hidden).visible, hidden)
            const entry = ok()
            compare(entry[0], child("fileControl").fileUrl)
            compare(entry[1], 0)
            fuzzyCompare(entry[2], 0.501, 0.001)
            compare(entry.slice(3), [50, 0, 0, false])
            verify(!tool.visible)
        }

        function test_choices_data() {
            return [
                { tag: "Stop", command: 1, fadeOut: "", loop: false, expected: [1, 50, 0, 0, false] },
                { tag: "fade-out", command: 0, fadeOut: "0.25", loop: false, expected: [0, 50, 0, 250, false] },
                { tag: "loop", command: 0, fadeOut: "-2", loop: true, expected: [0, 50, 0, -2000, true] },
            ]
        }
        function test_choices(data) {
            open()
            const commands = child("commandBox")
            commands.currentIndex = data.command
            compare(commands.currentValue, data.command)
            tool.fadeOut = data.fadeOut
            if (data.loop)
                mouseClick(child("loopBox"))
            const entry = ok()
            compare([entry[1]].concat(entry.slice(3)), data.expected)
        }

        function test_shippedEffectMode() {
            open({ usesCustomAudioFile: false, eventId: "sfx.4", fileUrl: "file:///shows/rain.wav" })
            verify(!child("fileControl").visible)
            verify(child("effectBox").visible)
            verify(child("eventIdLabel").visible)
            compare(child("eventIdLabel").value, "sfx.4")
            compare(tool.name, "Door slam")
            tool.effectIdIndex = 1
            compare(tool.name, "Church bell")
            compare(String(ok()[0]), "file:///shows/rain.wav")
        }

        function test_volumeTipShowsOnHoverOnly() {
            open()
            const slider = child("volumeSlider")
            slider.hoverEnabled = true
            slider.forceActiveFocus()
            verify(slider.activeFocus)
            verify(!slider.toolTip.visible)
            mouseMove(slider)
            tryVerify(() => slider.toolTip.visible)
        }

        // The same rule as the instance window's: an id before a name.
        function test_setOutputPathIndexFromName_data() {
            return [
                { tag: "an id wins over a name", name: "a1", index: 0 },
                { tag: "a name", name: "Front", index: 0 },
                { tag: "nothing", name: "x", index: -1 },
            ]
        }
        function test_setOutputPathIndexFromName(data) {
            open({ outputPathsModel: paths })
            tool.outputPathIndex = 1
            tool.setOutputPathIndexFromName(data.name)
            compare(tool.outputPathIndex, data.index)
        }

        function test_everyWayOutSaysClosingOnce_data() {
            return [
                { tag: "OK", leave: () => mouseClick(child("okButton")), entries: 1 },
                { tag: "Cancel", leave: () => mouseClick(child("cancelButton")), entries: 0 },
                { tag: "close", leave: () => tool.close(), entries: 0 },
            ]
        }
        function test_everyWayOutSaysClosingOnce(data) {
            open()
            tool.isNameDirty = true
            data.leave()
            compare(recorder.log, ["toolClosing()"])
            compare(entries.length, data.entries)
            verify(!tool.isNameDirty)
            verify(!tool.visible)
        }
    }
}
