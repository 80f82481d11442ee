import QtQuick
import QtTest
import com.marrowlane.vell_ui

Item {
    id: stage
    width: 400
    height: 400

    // Stands in for the library's list of playing sounds: the same roles, and the two
    // requests as signals.
    ListModel {
        id: tracks
        signal playTrack(var playerId)
        signal stopTrack(var playerId, bool isUrgent)
    }

    Component {
        id: listComponent
        // 288 pixels of row beside the 20-pixel scroll bar: a middle area of 200.
        ActiveAudioList {
            width: 308
            height: 300
        }
    }
    Component {
        id: recorderComponent
        SignalRecorder {}
    }

    TestCase {
        name: "ActiveAudioList"
        when: windowShown

        property var list: null
        property var recorder: null

        function init() {
            tracks.clear()
            mouseMove(stage, stage.width - 1, stage.height - 1)
        }

        function show(rows) {
            for (const row of rows)
                tracks.append(Object.assign({ id: 1, name: "Thunder", duration: 10, progress: 0, isPlaying: false,
                                              isPinned: false }, row))
            list = createTemporaryObject(listComponent, stage, { model: tracks })
            recorder = createTemporaryObject(recorderComponent, stage)
            recorder.watch(list, ["setPosition"])
            recorder.watch(tracks, ["playTrack", "stopTrack"])
        }
        function row(index) {
            const view = findChild(list, "audioListView")
            view.forceLayout()
            return view.itemAtIndex(index)
        }
        function part(index, name) {
            return findChild(row(index), name)
        }

        function test_formatTime_data() {
            return [
                { tag: "zero", time: 0, text: "0:00" },
                { tag: "fraction dropped", time: 5.9, text: "0:05" },
                { tag: "over a minute", time: 75, text: "1:15" },
                { tag: "an hour stays in minutes", time: 3600, text: "60:00" },
            ]
        }
        function test_formatTime(data) {
            show([{}])
            compare(row(0).formatTime(data.time), data.text)
        }

        function test_rowLayout() {
            show([{}])
            compare(row(0).width, 288)
            compare(row(0).height, 40)
            compare(row(0).theme, list.theme)
            compare(part(0, "middleArea").width, 200)
            compare(part(0, "pinArea").width, 48)
            const button = part(0, "playButton")
            compare([button.width, button.height], [28, 28])
            verify(!button.buttonManagesState)
        }

        function test_timeAndBar_data() {
            return [
                { tag: "half of 90 s", duration: 90, progress: 0.5, time: "0:45 / 1:30", bar: 100 },
                { tag: "no length", duration: 0, progress: 0.5, time: "0:00 / 0:00", bar: 100 },
                { tag: "start", duration: 200, progress: 0, time: "0:00 / 3:20", bar: 0 },
            ]
        }
        function test_timeAndBar(data) {
            show([{ duration: data.duration, progress: data.progress }])
            compare(part(0, "timeText").text, data.time)
            compare(part(0, "progressBar").width, data.bar)
        }

        function test_name_data() {
            return [
                { tag: "named", name: "Thunder", text: "Thunder" },
                { tag: "empty", name: "", text: "Name not set" },
            ]
        }
        function test_name(data) {
            show([{ name: data.name }])
            compare(part(0, "nameText").text, data.text)
        }

        function test_seekClick_data() {
            return [
                { tag: "within the first second", x: 10, progress: 0 },
                { tag: "within the last second", x: 190, progress: 1 },
                { tag: "a quarter in", x: 50, progress: 0.25 },
            ]
        }
        function test_seekClick(data) {
            show([{ id: 42, duration: 10, progress: 0.6 }])
            let modelAtSignal = null
            list.setPosition.connect(() => { modelAtSignal = tracks.get(0).progress })
            mouseClick(part(0, "seekArea"), data.x, 20)
            compare(tracks.get(0).progress, data.progress)
            compare(modelAtSignal, data.progress)
            compare(recorder.log, ["setPosition(42, " + data.progress + ")"])
        }

        function test_seekIgnoredWithoutLength() {
            show([{ duration: 0, progress: 0.6 }])
            mouseClick(part(0, "seekArea"), 50, 20)
            compare(tracks.get(0).progress, 0.6)
            compare(recorder.log, [])
        }

        function test_playArea_data() {
            return [
                { tag: "playing", playing: true, log: ["stopTrack(5, false)"] },
                { tag: "idle", playing: false, log: ["playTrack(5)"] },
            ]
        }
        function test_playArea(data) {
            show([{ id: 5, isPlaying: data.playing }])
            const button = part(0, "playButton")
            mouseClick(part(0, "playArea"))
            compare(recorder.log, data.log)
            // The symbol follows the model, not the click.
            compare(button.playing, data.playing)
            tracks.setProperty(0, "isPlaying", !data.playing)
            compare(button.playing, !data.playing)
        }

        function test_pinLooks_data() {
            return [
                { tag: "pinned", pinned: true },
                { tag: "not pinned", pinned: false },
            ]
        }
        function test_pinLooks(data) {
            show([{ isPinned: data.pinned }])
            compare(part(0, "pinIcon").visible, data.pinned)
            const overlay = part(0, "pinOverlay")
            compare(overlay.visible, !data.pinned)
            verify(Qt.colorEqual(overlay.color, "#5a5a5a"))
            compare(part(0, "pinIcon").status, Image.Ready)
        }

        function test_pinHover_data() {
            return [
                { tag: "pinned", pinned: true, hovered: "qrc:/images/keep_off.svg" },
                { tag: "not pinned", pinned: false, hovered: "qrc:/images/keep.svg" },
            ]
        }
        function test_pinHover(data) {
            show([{ isPinned: data.pinned }])
            const icon = part(0, "pinIcon")
            mouseMove(part(0, "pinArea"), 24, 20)
            compare(String(icon.source), data.hovered)
            compare(icon.status, Image.Ready)
            mouseMove(stage, stage.width - 1, stage.height - 1)
            compare(String(icon.source), "qrc:/images/keep.svg")
        }

        function test_pinClickFlipsTheModel_data() {
            return [
                { tag: "pin", pinned: false },
                { tag: "unpin", pinned: true },
            ]
        }
        function test_pinClickFlipsTheModel(data) {
            show([{ isPinned: data.pinned }])
            const icon = part(0, "pinIcon")
            mouseClick(part(0, "pinArea"), 24, 20)
            compare(tracks.get(0).isPinned, !data.pinned)
            compare(String(icon.source), "qrc:/images/keep.svg")
            compare(icon.visible, !data.pinned)
            compare(part(0, "pinOverlay").visible, data.pinned)
        }
    }
}
