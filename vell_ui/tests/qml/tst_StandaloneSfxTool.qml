import QtQuick
import QtTest
import com.marrowlane.vell_ui

Item {
    id: stage
    width: 200
    height: 200

    ListModel {
        id: effects
        ListElement { sfxid: "door"; displayname: "Door slam" }
        ListElement { sfxid: "bell"; displayname: "Church bell" }
    }
    // The second path's name is the first one's id.
    ListModel {
        id: paths
        ListElement { path_id: "a1"; path_name: "Front" }
        ListElement { path_id: "b2"; path_name: "a1" }
    }

    Component {
        id: toolComponent
        StandaloneSfxTool {}
    }
    Component {
        id: recorderComponent
        SignalRecorder {}
    }

    TestCase {
        name: "StandaloneSfxTool"
        when: windowShown

        property var tool: null
        property var requests: []
        property var recorder: null

        function init() {
            requests = []
        }

        function open(properties) {
            tool = createTemporaryObject(toolComponent, stage, Object.assign({ effectModel: effects }, properties || {}))
            for (const kind of ["createRequest", "changeRequest"])
                tool[kind].connect(function () { requests.push([kind].concat(Array.prototype.slice.call(arguments))) })
            recorder = createTemporaryObject(recorderComponent, stage)
            recorder.watch(tool, ["toolClosing"])
            showAgain()
        }
        function showAgain() {
            tool.show()
            tool.requestActivate()
            tryVerify(() => tool.active && tool.activeFocusItem !== null)
        }
        function child(name) {
            return findChild(tool.contentItem, name)
        }
        function ok() {
            mouseClick(child("okButton"))
            compare(requests.length, 1)
            return requests[0]
        }
        function typeInto(field, text) {
            field.field.forceActiveFocus()
            for (const c of text)
                keyClick(c)
        }

        function test_fadeTexts_data() {
            return [
                { tag: "seconds", text: "1.5", ms: 1500 },
                { tag: "number then letters", text: "2s", ms: 2000 },
                { tag: "no number", text: "abc", ms: 0 },
                { tag: "empty", text: "", ms: 0 },
                { tag: "under a millisecond", text: "0.0004", ms: 0 },
                { tag: "negative", text: "-1", ms: -1000 },
            ]
        }
        function test_fadeTexts(data) {
            open({ fadeIn: data.text, fadeOut: data.text })
            const request = ok()
            compare(request[9], data.ms)
            compare(request[10], data.ms)
        }

        function test_volume_data() {
            return [
                { tag: "lowest", position: "from", gain: 0.0001, tip: "Value: -80.0 dB" },
                { tag: "-6 dB mark", position: "zeroMark", gain: 0.501, tip: "Value: -6.0 dB" },
                { tag: "top", position: "to", gain: 1.0, tip: "Value: 0.0 dB" },
            ]
        }
        function test_volume(data) {
            open()
            const slider = child("volumeSlider")
            compare(tool.volume, 0.5)
            tool.volume = slider[data.position]
            compare(slider.toolTip.text, data.tip)
            fuzzyCompare(ok()[6], data.gain, data.gain < 0.5 ? 1e-9 : 0.001)
        }

        function test_loop_data() {
            return [
                { tag: "looped", loop: true, repeats: -1 },
                { tag: "once", loop: false, repeats: 0 },
            ]
        }
        function test_loop(data) {
            open()
            if (data.loop)
                mouseClick(child("loopBox"))
            compare(tool.loop, data.loop)
            compare(ok()[11], data.repeats)
        }

        function test_createOrEdit_data() {
            return [
                { tag: "create", edit: false, title: "Create Instance", request: "createRequest" },
                { tag: "edit", edit: true, title: "Edit Instance", request: "changeRequest" },
            ]
        }
        function test_createOrEdit(data) {
            open({ isEdit: data.edit, eventId: "sfx.12" })
            compare(tool.title, data.title)
            compare(ok(), [data.request, "Door slam", "", -1, "door", 0, Math.pow(10, 25 * Math.log(0.5) / 20), 50, 50, 0,
                           0, 0])
            verify(!tool.visible)
        }

        function test_hiddenRowsStillReport() {
            open({ reverb: 33.9, pan: 20, outputPathsModel: paths })
            verify(!child("outputPathBox").visible)
            verify(!child("reverbSlider").visible)
            const request = ok()
            compare(request.slice(2, 4), ["a1", 0])
            compare(request[7], 20)
            compare(request[8], 33)
        }

        function test_layout() {
            open()
            compare(tool.width, findChild(tool.contentItem, "editButtons").parent.implicitWidth + 50)
            verify(tool.width > 250)
            compare(tool.maximumWidth, tool.width)
            compare(tool.minimumHeight, tool.height)
            compare(child("nameField").width, 200)
            compare(child("fadeInField").width, 100)
            compare(child("loopBox").checkboxTextStr, "Loop")
            compare(child("eventIdLabel").value, tool.eventId)
        }

        function test_nameFollowsTheEffectUntilTyped_data() {
            return [
                { tag: "OK", leave: () => mouseClick(child("okButton")), keeps: true },
                { tag: "Cancel", leave: () => mouseClick(child("cancelButton")), keeps: true },
                { tag: "title-bar close", leave: () => tool.close(), keeps: false },
            ]
        }
        function test_nameFollowsTheEffectUntilTyped(data) {
            open()
            compare(tool.name, "Door slam")
            tool.effectIdIndex = 1
            compare(tool.name, "Church bell")
            typeInto(child("nameField"), "Toll")
            compare(tool.name, "Toll")
            verify(tool.isNameDirty)
            tool.effectIdIndex = 0
            compare(tool.name, "Toll")
            data.leave()
            verify(!tool.visible)
            showAgain()
            compare(tool.name, data.keeps ? "Toll" : "Door slam")
            compare(tool.isNameDirty, data.keeps)
            tool.effectIdIndex = 1
            compare(tool.name, data.keeps ? "Toll" : "Church bell")
        }

        function test_everyWayOutSaysClosingOnce_data() {
            return [
                { tag: "OK", leave: () => mouseClick(child("okButton")), requests: 1 },
                { tag: "Cancel", leave: () => mouseClick(child("cancelButton")), requests: 0 },
                { tag: "close", leave: () => tool.close(), requests: 0 },
                { tag: "Return", leave: () => keyClick(Qt.Key_Return), requests: 1 },
                { tag: "Escape", leave: () => keyClick(Qt.Key_Escape), requests: 0 },
            ]
        }
        function test_everyWayOutSaysClosingOnce(data) {
            open()
            data.leave()
            compare(recorder.log, ["toolClosing()"])
            compare(requests.length, data.requests)
            verify(!tool.visible)
        }

        function test_setOutputPathIndexFromName_data() {
            return [
                { tag: "an id wins over a name", name: "a1", index: 0 },
                { tag: "a name", name: "Front", index: 0 },
                { tag: "another id", name: "b2", index: 1 },
                { tag: "nothing", name: "x", index: -1 },
            ]
        }
        function test_setOutputPathIndexFromName(data) {
            open({ outputPathsModel: paths })
            tool.outputPathIndex = 1
            tool.setOutputPathIndexFromName(data.name)
            compare(tool.outputPathIndex, data.index)
        }

        function test_withoutOutputPaths() {
            open()
            compare(tool.outputPathIndex, -1)
            tool.setOutputPathIndexFromName("a1")
            compare(tool.outputPathIndex, -1)
        }
    }
}
