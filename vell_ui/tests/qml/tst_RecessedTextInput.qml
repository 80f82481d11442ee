import QtQuick
import QtTest
import com.marrowlane.vell_ui

Item {
    id: stage
    width: 300
    height: 200

    Component {
        id: inputComponent
        RecessedTextInput {
            width: 200
            text: "hello"
        }
    }

    TestCase {
        name: "RecessedTextInput"
        when: windowShown

        function test_notEditable() {
            const input = createTemporaryObject(inputComponent, stage, { editable: false })
            compare(input.color.toString(), "#202020")
            compare(input.field.color.toString(), "#838383")
            input.forceActiveFocus()
            verify(!input.field.activeFocus)
            mouseClick(input.field, 10, 5, Qt.RightButton)
            // The menu is made at the first right click that opens it.
            verify(!findChild(input, "contextMenu"))
        }

        function test_editableColours() {
            const input = createTemporaryObject(inputComponent, stage)
            compare(input.color.toString(), "#282828")
            compare(input.field.color.toString(), "#a4a4a4")
            compare(input.implicitHeight, input.field.implicitHeight + 6)
        }

        function test_contextMenuEntries_data() {
            return [
                { tag: "no selection", select: false, copy: false, cut: false, paste: true },
                { tag: "selection", select: true, copy: true, cut: true, paste: true },
            ]
        }
        function test_contextMenuEntries(data) {
            const input = createTemporaryObject(inputComponent, stage)
            input.field.forceActiveFocus()
            if (data.select)
                input.field.selectAll()
            else
                input.field.deselect()
            mouseClick(input.field, 10, 5, Qt.RightButton)
            const menu = findChild(input, "contextMenu")
            tryVerify(() => menu.opened)
            compare(menu.itemAt(0).text, "Copy")
            compare(menu.itemAt(0).enabled, data.copy)
            compare(menu.itemAt(1).text, "Cut")
            compare(menu.itemAt(1).enabled, data.cut)
            compare(menu.itemAt(2).text, "Paste")
            compare(menu.itemAt(2).enabled, data.paste)
            menu.close()
        }

        function test_tabIntoTheFieldSelectsAll() {
            const first = createTemporaryObject(inputComponent, stage, { text: "first" })
            const second = createTemporaryObject(inputComponent, stage, { y: 50, text: "second" })
            first.forceActiveFocus()
            verify(first.field.activeFocus)
            keyClick(Qt.Key_Tab)
            verify(second.field.activeFocus)
            compare(second.field.selectedText, "second")
        }
    }
}
