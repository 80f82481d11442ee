import QtQuick
import QtTest
import com.marrowlane.vell_ui
import com.marrowlane.musical_ui

Item {
    id: stage
    width: 400
    height: 300

    // The selector reads the theme of the window that places it.
    VellTheme { id: theme }

    Component {
        id: selectorComponent
        TimeLineStartEndSelector {}
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "TimeLineStartEndSelector"
        when: windowShown

        function visibleLabels(selector) {
            const grid = findChild(selector, "grid")
            const texts = []
            for (let i = 0; i < grid.children.length; ++i) {
                const child = grid.children[i]
                if (child.visible && String(child).indexOf("QQuickText(") === 0)
                    texts.push(child.text)
            }
            return texts
        }
        function visibleBoxes(selector) {
            return ["inBarBox", "inBeatBox", "outBarBox", "outBeatBox"].filter((name) => findChild(selector, name).visible)
        }

        function test_layout_data() {
            return [
                { tag: "start only", hasOut: false, texts: ["Bar", "Beat"], boxes: ["inBarBox", "inBeatBox"],
                  button: false },
                { tag: "start and end", hasOut: true, texts: ["In Bar", "In Beat", "Out Bar", "Out Beat"],
                  boxes: ["inBarBox", "inBeatBox", "outBarBox", "outBeatBox"], button: true },
            ]
        }
        function test_layout(data) {
            const selector = createTemporaryObject(selectorComponent, stage, { hasOut: data.hasOut })
            compare(visibleLabels(selector), data.texts)
            compare(visibleBoxes(selector), data.boxes)
            const button = findChild(selector, "selectAllButton")
            compare(button.visible, data.button)
            compare(button.text, "Select All")
            compare(findChild(selector, "inBarBox").width, 64)
            compare(selector.inBarControl.count, 3)
            compare(selector.inBar, "hello")
        }

        function test_signals() {
            const selector = createTemporaryObject(selectorComponent, stage, { hasOut: true })
            const starts = createTemporaryObject(spyComponent, stage, { target: selector,
                                                                       signalName: "changedStartBarIndex" })
            const all = createTemporaryObject(spyComponent, stage, { target: selector, signalName: "selectAll" })
            const ends = createTemporaryObject(spyComponent, stage, { target: selector, signalName: "changedEndBarIndex" })
            // Chosen as an operator does: open the list, two rows down, Return.
            selector.inBarControl.forceActiveFocus()
            keyClick(Qt.Key_Space)
            tryVerify(() => selector.inBarControl.choices.opened)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            compare(starts.count, 1)
            compare(starts.signalArguments[0][0], 2)
            compare(selector.inBar, "wait")
            mouseClick(findChild(selector, "selectAllButton"))
            compare(all.count, 1)
            selector.outBarControl.currentIndex = 1
            compare(ends.count, 0)
        }

        function test_selectAllNeedsTheEnd() {
            const selector = createTemporaryObject(selectorComponent, stage, { hasOut: true, showSelectAll: false })
            verify(!findChild(selector, "selectAllButton").visible)
        }
    }
}
