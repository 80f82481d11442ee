import QtQuick
import QtQuick.Controls.Basic
import QtTest
import com.marrowlane.vell_ui

Item {
    id: stage
    width: 400
    height: 300

    Component {
        id: menuComponent
        VellCustomMenu {
            Action { text: "Save Edits"; shortcut: "Ctrl+S" }
            Action { text: "Share Edits"; enabled: false }
            VellCustomMenuSeparator {}
            VellCustomMenu { title: "Player" }
        }
    }

    TestCase {
        name: "VellCustomMenu"
        when: windowShown

        function test_shortcutText_data() {
            return [
                { tag: "Ctrl+S", shortcut: "Ctrl+S", shown: "Ctrl+S" },
                { tag: "Ctrl+shift+z", shortcut: "Ctrl+shift+z", shown: "Ctrl+Shift+Z" },
                { tag: "space", shortcut: " ", shown: "Space" },
                { tag: "Shift+space", shortcut: "Shift+ ", shown: "Shift+Space" },
                { tag: "backspace", shortcut: "backspace", shown: "Backspace" },
                { tag: "Right", shortcut: "Right", shown: "Right Arrow" },
                { tag: "Shift+Ctrl+M", shortcut: "Shift+Ctrl+M", shown: "Shift+Ctrl+M" },
                { tag: "empty", shortcut: "", shown: "" },
            ]
        }
        function test_shortcutText(data) {
            const menu = createTemporaryObject(menuComponent, stage)
            compare(menu.formatShortCutAsNativeString(data.shortcut), data.shown)
        }

        function test_rows() {
            const menu = createTemporaryObject(menuComponent, stage)
            menu.open()
            tryVerify(() => menu.opened)
            const save = menu.itemAt(0)
            const share = menu.itemAt(1)
            compare(save.implicitHeight, 40)
            compare(findChild(save.contentItem, "rowText").color.toString(), "#e8e8e8")
            compare(findChild(save.contentItem, "shortcutText").text, "Ctrl+S")
            compare(findChild(share.contentItem, "rowText").color.toString(), "#5d5d5d")
            compare(findChild(share.contentItem, "shortcutText").text, "")
            verify(!findChild(menu.itemAt(3).contentItem, "shortcutText").visible)
            verify(menu.itemAt(3).arrow.visible)
            menu.close()
        }
    }
}
