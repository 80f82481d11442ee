import QtQuick
import QtTest
import com.marrowlane.vell_ui

Item {
    id: stage
    width: 300
    height: 300

    VellTheme { id: theme }

    // What reaches the items around a box.
    Item {
        id: container
        anchors.fill: parent

        property int returnsSeen: 0
        property var otherKeysSeen: []

        Keys.onReturnPressed: returnsSeen++
        Keys.onPressed: (event) => otherKeysSeen.push(event.key)
    }

    ListModel {
        id: barModel
        ListElement { bar: "1"; beats: 4 }
        ListElement { bar: "2"; beats: 3 }
        ListElement { bar: "2a"; beats: 2 }
    }
    ListModel {
        id: longModel
    }

    Component {
        id: boxComponent
        CustomComboBox {
            model: ["zero", "one", "two", "three"]
        }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "CustomComboBox"
        when: windowShown

        function initTestCase() {
            for (let i = 0; i < 40; ++i)
                longModel.append({ bar: "bar " + i })
        }

        function init() {
            container.returnsSeen = 0
            container.otherKeysSeen = []
            // The corner no list reaches: a list opening under a left-over pointer would
            // take the hovered row as its own.
            mouseMove(stage, stage.width - 1, 0)
        }

        function spy(box, signalName) {
            return createTemporaryObject(spyComponent, stage, { target: box, signalName: signalName })
        }

        function openWithKeys(box) {
            box.forceActiveFocus()
            keyClick(Qt.Key_Space)
            tryVerify(() => box.choices.opened)
        }

        function listOf(box) {
            return findChild(box.choices.contentItem, "list")
        }

        function rowOf(box, index) {
            const list = listOf(box)
            list.forceLayout()
            return list.itemAtIndex(index)
        }

        function rowTexts(box) {
            const list = listOf(box)
            list.forceLayout()
            const texts = []
            for (let i = 0; i < box.count; ++i)
                texts.push(findChild(list.itemAtIndex(i), "rowText").text)
            return texts
        }

        // A window holds many boxes and few are ever opened: the list is made at the first
        // opening and kept for the next.
        function test_theListIsMadeAtTheFirstOpeningAndKept() {
            const box = createTemporaryObject(boxComponent, container, { currentIndex: 1 })
            // Calls queued at the box's completion have run.
            wait(0)
            compare(findChild(box, "choices"), null)
            mouseClick(box)
            tryVerify(() => findChild(box, "choices") !== null && findChild(box, "choices").opened)
            const made = findChild(box, "choices")
            keyClick(Qt.Key_Escape)
            tryVerify(() => !made.visible)
            mouseClick(box)
            tryVerify(() => made.opened)
            compare(findChild(box, "choices"), made)
            compare(box.choices, made)
            keyClick(Qt.Key_Escape)
        }

        function test_clickOnTheCurrentRowActivates() {
            const box = createTemporaryObject(boxComponent, container, { currentIndex: 1 })
            const activated = spy(box, "activated")
            mouseClick(box)
            tryVerify(() => box.choices.opened)
            mouseClick(rowOf(box, 1))
            compare(activated.count, 1)
            compare(activated.signalArguments[0][0], 1)
            compare(box.currentIndex, 1)
            tryVerify(() => !box.choices.visible)
            verify(box.activeFocus)
        }

        function test_keys_data() {
            // From the first row: how many Down presses, then the closing key.
            return [
                { tag: "Enter on row 2", downs: 2, key: Qt.Key_Enter, index: 2, activations: [2], returns: 0 },
                { tag: "Return on row 2", downs: 2, key: Qt.Key_Return, index: 2, activations: [2], returns: 1 },
                { tag: "Return on the current row", downs: 0, key: Qt.Key_Return, index: 0, activations: [0], returns: 1 },
                { tag: "Space on row 2", downs: 2, key: Qt.Key_Space, index: 2, activations: [], returns: 0 },
                { tag: "Down past the last row", downs: 6, key: Qt.Key_Space, index: 3, activations: [], returns: 0 },
            ]
        }
        function test_keys(data) {
            const box = createTemporaryObject(boxComponent, container)
            const activated = spy(box, "activated")
            const changed = spy(box, "currentIndexChanged")
            openWithKeys(box)
            for (let i = 0; i < data.downs; ++i)
                keyClick(Qt.Key_Down)
            compare(box.currentIndex, 0)
            keyClick(data.key)
            compare(box.currentIndex, data.index)
            compare(changed.count, data.index === 0 ? 0 : 1)
            compare(activated.count, data.activations.length)
            for (let i = 0; i < data.activations.length; ++i)
                compare(activated.signalArguments[i][0], data.activations[i])
            compare(container.returnsSeen, data.returns)
            tryVerify(() => !box.choices.visible)
        }

        function test_upOnTheFirstRowStays() {
            const box = createTemporaryObject(boxComponent, container)
            openWithKeys(box)
            const list = listOf(box)
            compare(list.currentIndex, 0)
            keyClick(Qt.Key_Up)
            compare(list.currentIndex, 0)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Up)
            compare(list.currentIndex, 0)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !box.choices.visible)
            compare(box.currentIndex, 0)
        }

        function test_closedBox() {
            const box = createTemporaryObject(boxComponent, container, { currentIndex: 1 })
            const activated = spy(box, "activated")
            const entered = spy(box, "enterPressed")
            box.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(entered.count, 1)
            compare(container.returnsSeen, 1)
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Down)
            compare(box.currentIndex, 1)
            compare(activated.count, 0)
            verify(!box.choices.visible)
            // The box takes Space, Up and Down; the window around it sees none of them.
            compare(container.returnsSeen, 1)
        }

        function test_keysConsumedByTheBox_data() {
            return [
                { tag: "Space", key: Qt.Key_Space, consumed: true },
                { tag: "Up", key: Qt.Key_Up, consumed: true },
                { tag: "Down", key: Qt.Key_Down, consumed: true },
                { tag: "Return", key: Qt.Key_Return, consumed: false },
            ]
        }
        function test_keysConsumedByTheBox(data) {
            const box = createTemporaryObject(boxComponent, container)
            box.forceActiveFocus()
            keyClick(data.key)
            const reached = container.returnsSeen + container.otherKeysSeen.length
            compare(reached, data.consumed ? 0 : 1)
            box.choices.close()
        }

        function test_codeDoesNotActivate() {
            const box = createTemporaryObject(boxComponent, container)
            const activated = spy(box, "activated")
            box.currentIndex = 3
            compare(box.displayText, "three")
            compare(activated.count, 0)
        }

        function test_rowTexts_data() {
            return [
                { tag: "strings", props: { model: ["a", "b"] }, texts: ["a", "b"], shown: "a" },
                { tag: "maps", props: { model: [{ bar: "12", beats: 4 }, { bar: "13", beats: 3 }], textRole: "bar" },
                  texts: ["12", "13"], shown: "12" },
                { tag: "list model", props: { model: barModel, textRole: "bar" }, texts: ["1", "2", "2a"], shown: "1" },
                { tag: "entry without the role", props: { model: [{ bar: "12" }, { beats: 3 }], textRole: "bar" },
                  texts: ["12", "Undefined"], shown: "12" },
            ]
        }
        function test_rowTexts(data) {
            const box = createTemporaryObject(boxComponent, container, data.props)
            compare(box.displayText, data.shown)
            compare(box.mainLabel.text, data.shown)
            mouseClick(box)
            tryVerify(() => box.choices.opened)
            compare(rowTexts(box), data.texts)
            box.choices.close()
        }

        // A name too long for the box is cut short before the arrow, never under it.
        function test_aLongNameEndsBeforeTheArrow() {
            const box = createTemporaryObject(boxComponent, container,
                                              { width: 120, model: ["Acoustic Grand Piano with a long name"] })
            const arrow = box.comboControl.indicator
            verify(box.mainLabel.truncated)
            verify(box.mainLabel.x + box.mainLabel.width <= arrow.x - 4,
                   "the text ends at " + (box.mainLabel.x + box.mainLabel.width) + ", the arrow starts at " + arrow.x)
        }

        function test_minimumPopupWidth() {
            const box = createTemporaryObject(boxComponent, container, { width: 120, minimumPopupWidth: 300 })
            compare(box.width, 120)
            compare(box.choices.width, 300)
            box.minimumPopupWidth = -1
            compare(box.choices.width, 120)
        }

        function test_valuesByRole() {
            const box = createTemporaryObject(boxComponent, container, { model: barModel, textRole: "bar", valueRole: "beats" })
            compare(box.valueAt(1), 3)
            compare(box.indexOfValue(2), 2)
            compare(box.indexOfValue(7), -1)
            box.currentIndex = 2
            compare(box.currentValue, 2)
        }

        function test_longListStaysInTheWindowAndScrolls() {
            const box = createTemporaryObject(boxComponent, container, { y: 250, model: longModel, textRole: "bar" })
            mouseClick(box, 10, 10)
            tryVerify(() => box.choices.opened)
            const list = listOf(box)
            // Let the deferred placement run.
            wait(0)
            const top = list.mapToItem(null, 0, 0).y
            verify(top >= 0, "list top " + top)
            verify(top + list.height <= stage.height, "list bottom " + (top + list.height))
            verify(list.contentHeight > list.height)
            compare(box.choices.height, stage.height - 16)

            const bar = findChild(box.choices.contentItem, "scrollBar")
            verify(bar.visible)
            compare(bar.width, 10)
            const middle = (list.height - bar.height) / 2
            const x = list.width - 5
            mousePress(list, x, 5)
            mouseMove(list, x, 5 + middle / 2)
            mouseMove(list, x, 5 + middle)
            mouseRelease(list, x, 5 + middle)
            fuzzyCompare(bar.y, middle, 1)
            fuzzyCompare(list.contentY, (list.contentHeight - list.height) / 2, 1)
            box.choices.close()
        }

        function test_shortListOpensJustBelowTheBox() {
            const box = createTemporaryObject(boxComponent, container, { y: 20 })
            mouseClick(box)
            tryVerify(() => box.choices.opened)
            wait(0)
            compare(box.choices.y, box.height - 1)
            compare(box.choices.height, 4 * 40 + 2)
            verify(!findChild(box.choices.contentItem, "scrollBar").visible)
            box.choices.close()
        }

        function test_disabledLook() {
            const box = createTemporaryObject(boxComponent, container, { enabled: false })
            compare(box.mainLabel.color.toString(), "#808080")
            compare(box.comboControl.background.color.toString(), "#292929")
        }

        function test_enabledLookAndFocusFrame() {
            const box = createTemporaryObject(boxComponent, container)
            compare(box.mainLabel.color.toString(), "#ffffff")
            compare(box.comboControl.background.color.toString(), "#1b1b1b")
            compare(box.height, 30)
            const frame = findChild(box, "focusFrame")
            verify(!frame.visible)
            box.forceActiveFocus()
            verify(frame.visible)
            verify(box.isCompleted)
        }
    }
}
