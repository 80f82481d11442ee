import QtQuick
import QtTest
import com.marrowlane.vell_ui

Item {
    id: stage
    width: 200
    height: 200

    ListModel {
        id: sources
        ListElement { sfxid: "door"; displayname: "Door slam" }
        ListElement { sfxid: "bell"; displayname: "Church bell" }
        ListElement { sfxid: "rain"; displayname: "Rain on a tin roof" }
    }
    ListModel {
        id: instances
        ListElement { eventId: "sfx.1"; summary: "Door slam, front left"; isReady: true }
        ListElement { eventId: "sfx.2"; summary: "Church bell, still loading"; isReady: false }
        ListElement { eventId: "sfx.3"; summary: "Rain, looped"; isReady: true }
    }
    ListModel { id: noSources }

    Component {
        id: managerComponent
        SfxManagerTool {}
    }
    Component {
        id: recorderComponent
        SignalRecorder {}
    }

    TestCase {
        name: "SfxManagerTool"
        when: windowShown

        readonly property var windowSignals: [
            "playSfx", "stopSfx", "addSoundEffectInstanceClicked", "editSoundEffectInstanceClicked",
            "deleteSoundEffectInstanceClicked", "soundEffectSelected", "playStateUpdated", "requestClose"
        ]

        property var manager: null
        property var recorder: null

        function open(sourceModel) {
            manager = createTemporaryObject(managerComponent, stage, {
                availableSoundEffectsModel: sourceModel || sources,
                soundEffectInstancesModel: instances
            })
            manager.requestActivate()
            tryVerify(() => manager.active && manager.activeFocusItem !== null)
            recorder = createTemporaryObject(recorderComponent, stage)
            recorder.watch(manager, windowSignals)
        }

        function child(name) {
            return findChild(manager.contentItem, name)
        }
        function instanceRow(index) {
            const list = child("instanceList")
            list.forceLayout()
            return list.itemAtIndex(index)
        }
        function sourceRow(index) {
            const list = child("sourceList")
            list.forceLayout()
            return list.itemAtIndex(index)
        }
        function rowPart(row, name) {
            return findChild(row, name)
        }
        function selectInstance(index) {
            mouseClick(rowPart(instanceRow(index), "selectArea"))
            compare(manager.selectedSfxInstanceEventId, instances.get(index).eventId)
        }
        function clickPlay(index) {
            mouseClick(rowPart(instanceRow(index), "playArea"))
        }
        function buttonStates() {
            return [child("createButton").enabled, child("editButton").enabled, child("deleteButton").enabled]
        }
        function findText(item, text) {
            if (item.text === text && item.visible)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findText(item.children[i], text)
                if (found)
                    return found
            }
            return null
        }

        function test_looks() {
            open()
            compare(manager.title, "SFX Manager")
            compare(manager.minimumWidth, 640)
            compare(manager.minimumHeight, 480)
            compare([manager.width, manager.height], [800, 600])
            for (const text of ["SFX Source Files", "Instances"]) {
                const header = findText(manager.contentItem, text)
                verify(header, text)
                compare(header.font.pixelSize, 16)
            }
            compare(["createButton", "editButton", "deleteButton", "closeButton"].map((name) => child(name).text),
                    ["Create", "Edit", "Delete", "Close"])
            verify(child("closeButton").isDefault)
            compare(instanceRow(0).height, 40)
            const playButton = rowPart(instanceRow(0), "playButton")
            compare([playButton.width, playButton.height], [24, 24])
            verify(!playButton.buttonManagesState)
            verify(!rowPart(instanceRow(0), "notReadyCover").visible)
            verify(rowPart(instanceRow(1), "notReadyCover").visible)
        }

        function test_createNeedsASource() {
            open(noSources)
            verify(!child("createButton").enabled)
            compare(manager.selectedSfxEffectId, "")
        }

        function test_playingDisablesTheRequests_data() {
            return [
                { tag: "stopped with their buttons", finish: false },
                { tag: "reported finished", finish: true },
            ]
        }
        function test_playingDisablesTheRequests(data) {
            open()
            selectInstance(0)
            compare(buttonStates(), [true, true, true])
            clickPlay(0)
            compare(manager.playing, ["sfx.1"])
            compare(buttonStates(), [false, false, false])
            clickPlay(2)
            compare(manager.playing, ["sfx.1", "sfx.3"])
            compare(buttonStates(), [false, false, false])
            for (const id of ["sfx.1", "sfx.3"]) {
                verify(buttonStates().every((enabled) => !enabled), id)
                if (data.finish)
                    manager.sfxFinished(id)
                else
                    clickPlay(id === "sfx.1" ? 0 : 2)
            }
            compare(manager.playing, [])
            compare(buttonStates(), [true, true, true])
        }

        function test_signalOrder_data() {
            return [
                { tag: "stop by play button", selectFirst: false, startFirst: true,
                  act: () => clickPlay(0),
                  log: ["stopSfx(sfx.1)", "playStateUpdated()"] },
                { tag: "play button", selectFirst: false, startFirst: false,
                  act: () => clickPlay(2),
                  log: ["playSfx(sfx.3)", "playStateUpdated()"] },
                { tag: "Edit", selectFirst: true, startFirst: false,
                  act: () => mouseClick(child("editButton")),
                  log: ["stopSfx(sfx.1)", "editSoundEffectInstanceClicked(sfx.1)", "playStateUpdated()"] },
                { tag: "Delete", selectFirst: true, startFirst: false,
                  act: () => mouseClick(child("deleteButton")),
                  log: ["stopSfx(sfx.1)", "deleteSoundEffectInstanceClicked(sfx.1)", "playStateUpdated()"] },
                { tag: "Create", selectFirst: false, startFirst: false,
                  act: () => mouseClick(child("createButton")),
                  log: ["addSoundEffectInstanceClicked(door)", "playStateUpdated()"] },
                { tag: "double-click on the selected instance", selectFirst: true, startFirst: false,
                  act: () => mouseDoubleClickSequence(rowPart(instanceRow(0), "selectArea")),
                  log: ["stopSfx(sfx.1)", "editSoundEffectInstanceClicked(sfx.1)"] },
                { tag: "double-click on the current source", selectFirst: false, startFirst: false,
                  act: () => mouseDoubleClickSequence(sourceRow(0)),
                  log: ["addSoundEffectInstanceClicked(door)", "playStateUpdated()"] },
                { tag: "double-click on another source", selectFirst: false, startFirst: false,
                  act: () => mouseDoubleClickSequence(sourceRow(1)),
                  log: ["soundEffectSelected(1)", "addSoundEffectInstanceClicked(bell)", "playStateUpdated()"] },
                { tag: "finished but not playing", selectFirst: false, startFirst: false,
                  act: () => manager.sfxFinished("sfx.9"),
                  log: ["playStateUpdated()"] },
            ]
        }
        function test_signalOrder(data) {
            open()
            sourceRow(0)
            compare(manager.selectedSfxEffectId, "door")
            if (data.selectFirst)
                selectInstance(0)
            if (data.startFirst)
                clickPlay(0)
            recorder.clear()
            data.act()
            compare(recorder.log, data.log)
        }

        function test_stopSymbolStaysUntilTheStopIsSent() {
            open()
            clickPlay(0)
            const symbol = rowPart(instanceRow(0), "playButton")
            verify(symbol.playing)
            let playingAtStop = null
            let playingAtUpdate = null
            manager.stopSfx.connect(() => { playingAtStop = symbol.playing })
            manager.playStateUpdated.connect(() => { playingAtUpdate = symbol.playing })
            clickPlay(0)
            compare(playingAtStop, true)
            compare(playingAtUpdate, false)
            verify(!symbol.playing)
        }

        function test_deleteDropsTheSelectionButKeepsTheRow() {
            open()
            selectInstance(2)
            mouseClick(child("deleteButton"))
            compare(manager.selectedSfxInstanceEventId, "")
            compare(child("instanceList").currentIndex, 2)
            compare(buttonStates(), [true, false, false])
            recorder.clear()
            selectInstance(2)
            compare(recorder.log, ["playStateUpdated()"])
            compare(buttonStates(), [true, true, true])
        }

        function test_choosingASourceDropsTheInstanceSelection() {
            open()
            selectInstance(0)
            recorder.clear()
            mouseClick(sourceRow(2))
            compare(recorder.log, ["soundEffectSelected(2)"])
            compare(manager.selectedSfxEffectId, "rain")
            compare(manager.selectedSfxInstanceEventId, "")
            compare(child("instanceList").currentIndex, 0)
            verify(child("sourceList").activeFocus)
            compare(buttonStates(), [true, false, false])
            selectInstance(0)
            verify(child("instanceList").activeFocus)
            compare(buttonStates(), [true, true, true])
        }

        function test_aNotReadyRowTakesNoClicksButTheArrowKeysReachIt() {
            open()
            selectInstance(0)
            recorder.clear()
            mouseClick(instanceRow(1))
            mouseClick(rowPart(instanceRow(1), "playButton"))
            compare(recorder.log, [])
            compare(manager.selectedSfxInstanceEventId, "sfx.1")
            compare(child("instanceList").currentIndex, 0)
            keyClick(Qt.Key_Down)
            compare(child("instanceList").currentIndex, 1)
            compare(manager.selectedSfxInstanceEventId, "sfx.2")
            compare(recorder.log, ["playStateUpdated()"])
        }

        function test_keys_data() {
            return [
                { tag: "Space in the empty source list", sources: noSources, focus: "sourceList", key: Qt.Key_Space,
                  log: ["addSoundEffectInstanceClicked()", "playStateUpdated()"], closed: false },
                { tag: "Space in the instance list", focus: "instanceList", key: Qt.Key_Space,
                  log: ["stopSfx(sfx.1)", "editSoundEffectInstanceClicked(sfx.1)", "playStateUpdated()"], closed: false },
                { tag: "Return on Create", focus: "createButton", key: Qt.Key_Return,
                  log: ["requestClose()"], closed: true },
                { tag: "Return on Close", focus: "closeButton", key: Qt.Key_Return,
                  log: ["requestClose()"], closed: true },
                { tag: "Return in the source list", focus: "sourceList", key: Qt.Key_Return,
                  log: ["requestClose()"], closed: true },
                { tag: "Escape on Edit", focus: "editButton", key: Qt.Key_Escape,
                  log: ["requestClose()"], closed: true },
                { tag: "Escape in the instance list", focus: "instanceList", key: Qt.Key_Escape,
                  log: ["requestClose()"], closed: true },
            ]
        }
        function test_keys(data) {
            open(data.sources)
            selectInstance(0)
            child(data.focus).forceActiveFocus()
            recorder.clear()
            keyClick(data.key)
            compare(recorder.log, data.log)
            compare(manager.visible, !data.closed)
        }

        function test_tabKeysOfTheSourceList_data() {
            return [
                { tag: "Tab", key: Qt.Key_Tab, modifiers: Qt.NoModifier, focus: "instanceList" },
                { tag: "Shift+Tab", key: Qt.Key_Backtab, modifiers: Qt.ShiftModifier, focus: "closeButton" },
            ]
        }
        function test_tabKeysOfTheSourceList(data) {
            open()
            child("sourceList").forceActiveFocus()
            keyClick(data.key, data.modifiers)
            verify(child(data.focus).activeFocus)
        }

        function test_closingRequestsCloseOnce_data() {
            return [
                { tag: "Close button", close: () => mouseClick(child("closeButton")) },
                { tag: "window frame", close: () => manager.close() },
            ]
        }
        function test_closingRequestsCloseOnce(data) {
            open()
            data.close()
            compare(recorder.log, ["requestClose()"])
            verify(!manager.visible)
        }
    }
}
