import QtQuick
import QtQuick.Controls.Basic
import QtTest
import com.marrowlane.vell_ui

Item {
    id: stage
    width: 400
    height: 300

    VellTheme { id: theme }

    Component {
        id: menuComponent
        CustomContextMenu {
            MenuItem {
                padding: 8
                contentItem: Item { implicitWidth: 100 }
            }
            MenuItem {
                padding: 4
                contentItem: Item { implicitWidth: 60 }
            }
        }
    }
    Component {
        id: actionMenuComponent
        CustomContextMenu {
            Action { text: "1 second" }
            Action { text: "3 seconds"; enabled: false }
        }
    }

    TestCase {
        name: "CustomContextMenu"
        when: windowShown

        function test_widthFollowsTheWidestRow() {
            const menu = createTemporaryObject(menuComponent, stage)
            compare(menu.width, 136)
        }

        function test_disabledRowIsFaded() {
            const menu = createTemporaryObject(actionMenuComponent, stage)
            menu.open()
            tryVerify(() => menu.opened)
            compare(menu.itemAt(0).background.opacity, 1)
            compare(menu.itemAt(1).background.opacity, 0.3)
            compare(menu.itemAt(0).implicitHeight, 40)
            menu.close()
        }
    }
}
