import QtQuick
import QtTest
import com.marrowlane.vell_ui

// No theme at this level: each placing component brings its own, or the frame's.
Item {
    id: stage
    width: 500
    height: 400

    ListModel {
        id: barModel
        ListElement { bar: "1"; beats: 4 }
        ListElement { bar: "2"; beats: 3 }
        ListElement { bar: "3"; beats: 4 }
    }

    TextEdit {
        id: pasteTarget
        visible: false
    }

    Component {
        id: panelComponent
        Item {
            property alias panel: panel
            width: 480
            height: 300
            VellTheme { id: theme }
            BarAndBeatPanel { id: panel }
        }
    }
    Component {
        id: buttonsComponent
        StandardEditButtons {
            y: 350
            width: 300
        }
    }
    Component {
        id: labelComponent
        Item {
            property alias label: label
            y: 350
            width: 300
            height: 30
            VellTheme { id: theme }
            EventIdLabel { id: label }
        }
    }
    Component {
        id: toolComponent
        EditTool {
            width: 420
            height: 260
            BarAndBeatPanel { objectName: "barAndBeatPanel" }
        }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "EditToolFrame"
        when: windowShown

        function init() {
            mouseMove(stage, stage.width - 1, stage.height - 1)
        }

        function spy(target, signalName) {
            return createTemporaryObject(spyComponent, stage, { target: target, signalName: signalName })
        }

        function visibleLabels(panel) {
            const texts = []
            for (const name of ["barColumn", "beatColumn", "microshiftColumn"]) {
                const column = findChild(panel, name)
                for (let i = 0; i < column.children.length; ++i) {
                    const item = column.children[i]
                    if (item.visible && String(item).indexOf("QQuickText(") === 0)
                        texts.push(item.text)
                }
            }
            return texts
        }

        function test_panelLayout_data() {
            return [
                { tag: "duration", duration: true, shift: false,
                  labels: ["In Bar", "Out Bar", "In Beat", "Out Beat"], sliders: 0, outBoxes: true },
                { tag: "single position", duration: false, shift: false, labels: ["Bar", "Beat"], sliders: 0, outBoxes: false },
                { tag: "single position with shift", duration: false, shift: true,
                  labels: ["Bar", "Beat", "Microshift"], sliders: 1, outBoxes: false },
                { tag: "duration with shift", duration: true, shift: true,
                  labels: ["In Bar", "Out Bar", "In Beat", "Out Beat", "In Shift", "Out Microshift"], sliders: 2, outBoxes: true },
            ]
        }
        function test_panelLayout(data) {
            const panel = createTemporaryObject(panelComponent, stage).panel
            panel.hasDuration = data.duration
            panel.hasMicroshift = data.shift
            compare(visibleLabels(panel), data.labels)
            const sliders = [findChild(panel, "inShiftSlider"), findChild(panel, "outShiftSlider")]
            compare(sliders.filter((slider) => slider.visible).length, data.sliders)
            compare(findChild(panel, "outBarInput").visible, data.outBoxes)
            compare(findChild(panel, "outBeatInput").visible, data.outBoxes)
            compare(findChild(panel, "barColumn").width, 100)
            compare(panel.comboBoxWidth, 100)
            verify(!findChild(panel, "selectAllButton").visible)
        }

        function test_choosingAnInBar_data() {
            return [
                { tag: "mouse", how: "mouse", requests: [2] },
                { tag: "Enter", how: Qt.Key_Enter, requests: [2] },
                { tag: "Return", how: Qt.Key_Return, requests: [2] },
                { tag: "Space", how: Qt.Key_Space, requests: [] },
            ]
        }
        function test_choosingAnInBar(data) {
            const panel = createTemporaryObject(panelComponent, stage).panel
            panel.inBarModel = barModel
            const box = findChild(panel, "inBarInput")
            const requests = spy(panel, "inBeatInputUpdateRequest")
            const changes = spy(panel, "inBarInputChanged")
            const enters = spy(panel, "pressEnter")
            box.forceActiveFocus()
            keyClick(Qt.Key_Space)
            tryVerify(() => box.choices.opened)
            if (data.how === "mouse") {
                const list = findChild(box.choices.contentItem, "list")
                list.forceLayout()
                mouseClick(list.itemAtIndex(2))
            } else {
                keyClick(Qt.Key_Down)
                keyClick(Qt.Key_Down)
                keyClick(data.how)
            }
            compare(box.currentIndex, 2)
            compare(panel.inBar, "3")
            compare(changes.count, 1)
            compare(requests.count, data.requests.length)
            if (data.requests.length > 0)
                compare(requests.signalArguments[0][0], data.requests[0])
            compare(enters.count, 0)
            tryVerify(() => !box.choices.visible)
        }

        function test_indexSetByCodeOnlyReportsTheChange() {
            const panel = createTemporaryObject(panelComponent, stage).panel
            panel.inBarModel = barModel
            const requests = spy(panel, "inBeatInputUpdateRequest")
            const changes = spy(panel, "inBarInputChanged")
            findChild(panel, "inBarInput").currentIndex = 1
            compare(changes.count, 1)
            compare(requests.count, 0)
        }

        function test_returnInAClosedBoxPressesEnter_data() {
            return [
                { tag: "in bar", box: "inBarInput" },
                { tag: "out bar", box: "outBarInput" },
                { tag: "in beat", box: "inBeatInput" },
                { tag: "out beat", box: "outBeatInput" },
            ]
        }
        function test_returnInAClosedBoxPressesEnter(data) {
            const panel = createTemporaryObject(panelComponent, stage).panel
            const enters = spy(panel, "pressEnter")
            findChild(panel, data.box).forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(enters.count, 1)
        }

        function test_selectAll() {
            const panel = createTemporaryObject(panelComponent, stage).panel
            const names = ["inBarInput", "outBarInput", "inBeatInput", "outBeatInput"]
            const boxes = names.map((name) => findChild(panel, name))
            boxes[0].model = barModel
            boxes[1].model = barModel
            boxes[2].model = [1, 2, 3]
            boxes[3].model = [1, 2, 3]
            for (const box of boxes)
                box.currentIndex = 1
            const changes = ["inBarInputChanged", "outBarInputChanged", "inBeatInputChanged", "outBeatInputChanged"]
                .map((signalName) => spy(panel, signalName))
            const requests = [spy(panel, "inBeatInputUpdateRequest"), spy(panel, "outBeatInputUpdateRequest")]
            panel.selectAll()
            compare(boxes.map((box) => box.currentIndex), [0, 2, 0, 2])
            compare(changes.map((changeSpy) => changeSpy.count), [1, 1, 1, 1])
            compare(requests[0].count + requests[1].count, 0)
        }

        function test_selectAllOnEmptyBoxes() {
            const panel = createTemporaryObject(panelComponent, stage).panel
            panel.selectAll()
            compare(findChild(panel, "outBarInput").currentIndex, -1)
            compare(findChild(panel, "outBeatInput").currentIndex, -1)
        }

        function test_selectAllButton() {
            const panel = createTemporaryObject(panelComponent, stage).panel
            panel.inBarModel = barModel
            panel.showSelectAll = true
            const button = findChild(panel, "selectAllButton")
            verify(button.visible)
            compare(button.text, "Select All")
            compare(button.width, 130)
            findChild(panel, "inBarInput").currentIndex = 2
            mouseClick(button)
            compare(findChild(panel, "inBarInput").currentIndex, 0)
        }

        function test_shiftSliders() {
            const panel = createTemporaryObject(panelComponent, stage).panel
            panel.hasMicroshift = true
            panel.setInMicroshiftMinMax(-20, 20)
            panel.setOutMicroshiftMinMax(-5, 5)
            const inSlider = findChild(panel, "inShiftSlider")
            const outSlider = findChild(panel, "outShiftSlider")
            compare(inSlider.from, -20)
            compare(outSlider.to, 5)
            verify(!inSlider.showZeroMark)
            compare(inSlider.step, 5.0)
            panel.inShift = 12.6
            compare(panel.inMicroshiftValue, 12.6)
            compare(findChild(panel, "inShiftToolTip").text, "Value: 13")
            panel.inShiftEnabled = false
            verify(!inSlider.enabled)
        }

        function test_marginsFollowTheLeftAndTopMargins() {
            const panel = createTemporaryObject(panelComponent, stage).panel
            panel.leftMargin = 6
            panel.topMargin = 4
            compare(panel.anchors.rightMargin, 6)
            compare(panel.rightMargin, 6)
            compare(panel.anchors.bottomMargin, 4)
            compare(panel.bottomMargin, 4)
        }

        function test_buttonsKeysAndClicks() {
            const buttons = createTemporaryObject(buttonsComponent, stage)
            const okays = spy(buttons, "okayClicked")
            const cancels = spy(buttons, "cancelClicked")
            compare(buttons.okButton.background.color.toString(), "#26a5de")
            compare(buttons.implicitWidth, 200)
            compare(buttons.okButton.text, "OK")
            compare(buttons.cancelButton.text, "Cancel")

            buttons.cancelButton.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(okays.count, 1)
            compare(cancels.count, 0)
            keyClick(Qt.Key_Escape)
            compare(cancels.count, 1)
            mouseClick(buttons.cancelButton)
            compare(cancels.count, 2)
            mouseClick(buttons.okButton)
            compare(okays.count, 2)
        }

        function clipboardText() {
            pasteTarget.text = ""
            pasteTarget.paste()
            return pasteTarget.text
        }

        function test_idLabelCopies_data() {
            return [
                { tag: "no id", value: "", shown: "(none)" },
                { tag: "an id", value: "vamp.1920", shown: "vamp.1920" },
            ]
        }
        function test_idLabelCopies(data) {
            const label = createTemporaryObject(labelComponent, stage).label
            label.value = data.value
            const idText = findChild(label, "idText")
            compare(idText.text, data.shown)
            compare(label.text, "Event ID:")
            compare(idText.color.toString(), "#7e7e7e")
            mouseClick(idText)
            compare(clipboardText(), data.shown)
        }

        function test_copiedNoticeHidesASecondAfterTheClick() {
            const label = createTemporaryObject(labelComponent, stage).label
            const notice = findChild(label, "copiedNotice")
            verify(!notice.visible)
            mouseClick(findChild(label, "idText"))
            const clicked = Date.now()
            verify(notice.visible)
            tryVerify(() => !notice.visible, 3000)
            const shown = Date.now() - clicked
            verify(shown >= 900 && shown <= 1500, "shown for " + shown + " ms")
        }

        function test_secondClickKeepsTheFirstClicksTimer() {
            const label = createTemporaryObject(labelComponent, stage).label
            const notice = findChild(label, "copiedNotice")
            const idText = findChild(label, "idText")
            mouseClick(idText)
            wait(500)
            mouseClick(idText)
            const second = Date.now()
            tryVerify(() => !notice.visible, 3000)
            // A timer started again by the second click could not fire before a second had
            // passed since that click.
            const afterSecond = Date.now() - second
            verify(afterSecond < 900, "hidden " + afterSecond + " ms after the second click")
        }

        function test_toolWindow() {
            failOnWarning(/theme/)
            const tool = createTemporaryObject(toolComponent, stage)
            compare(tool.minimumWidth, 420)
            compare(tool.maximumWidth, 420)
            compare(tool.minimumHeight, 260)
            compare(tool.maximumHeight, 260)
            compare(tool.windowHeight, 260)
            compare(tool.title, "Edit Tool")
            compare(tool.modality, Qt.ApplicationModal)
            compare(tool.topSpacer.height, 26)
            compare(tool.theme.default_bg_color.toString(), "#202020")

            const panel = findChild(tool.contentItem, "barAndBeatPanel")
            const label = findChild(panel, "barColumn").children[0]
            compare(label.text, "In Bar")
            compare(label.color.toString(), "#a4a4a4")

            const closing = spy(tool, "windowClosing")
            tool.show()
            tryVerify(() => tool.visible)
            tool.close()
            tryVerify(() => !tool.visible)
            compare(closing.count, 1)
        }
    }
}
