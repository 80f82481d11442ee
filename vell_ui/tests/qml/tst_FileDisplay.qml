import QtQuick
import QtQuick.Controls.Basic
import QtTest
import com.marrowlane.vell_ui

Item {
    id: stage
    width: 300
    height: 300

    Component {
        id: displayComponent
        FileDisplay {
            width: 200
            height: 150
            text: "Files in the package"
        }
    }

    TestCase {
        name: "FileDisplay"
        when: windowShown

        readonly property var names: ["Act 1.showdata", "Act 2.showdata", "cues.logdata", "intro.wav", "bows.wav",
                                      "thunder.wav", "rain.wav", "door.wav"]

        function shownTexts(display) {
            const list = findChild(display, "fileList")
            list.forceLayout()
            const texts = []
            for (let i = 0; i < list.count; ++i) {
                list.positionViewAtIndex(i, ListView.Contain)
                texts.push(list.itemAtIndex(i).text)
            }
            return texts
        }

        function test_modelOrValue_data() {
            return [
                { tag: "model", property: "model", rows: names },
                { tag: "value", property: "value", rows: names },
                { tag: "empty", property: "model", rows: [] },
            ]
        }
        function test_modelOrValue(data) {
            const display = createTemporaryObject(displayComponent, stage)
            display[data.property] = data.rows
            compare(shownTexts(display), data.rows)
            compare(display.model, display.value)
        }

        function test_rowsBeyondTheBoxScroll() {
            const display = createTemporaryObject(displayComponent, stage, { model: names })
            const list = findChild(display, "fileList")
            verify(list.contentHeight > list.height)
            verify(list.ScrollBar.vertical.visible)
            compare(list.ScrollBar.vertical.policy, ScrollBar.AsNeeded)
            display.model = names.slice(0, 1)
            verify(!list.ScrollBar.vertical.visible)
        }
    }
}
