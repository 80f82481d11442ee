import QtQuick
import QtTest
import com.marrowlane.vell_ui

Item {
    id: stage
    width: 300
    height: 300

    TestCase {
        name: "CustomTwoColumnListView"
        when: windowShown

        // The list reads the theme of the file that places it.
        VellTheme { id: theme }

        ListModel {
            id: destinations
            ListElement { first: "lx"; second: "Lighting desk" }
            ListElement { first: "snd"; second: "Sound desk" }
            ListElement { first: "vid"; second: "Video server" }
        }

        Component {
            id: listComponent
            Item {
                property alias list: list
                anchors.fill: parent
                Rectangle {
                    id: elsewhere
                    objectName: "elsewhere"
                    width: 10
                    height: 10
                    focus: true
                }
                CustomTwoColumnListView {
                    id: list
                    y: 20
                    width: 200
                    height: 150
                    model: destinations
                }
            }
        }

        function test_keysStopAtTheEnds() {
            const list = createTemporaryObject(listComponent, stage).list
            list.forceActiveFocus()
            compare(list.currentIndex, 0)
            keyClick(Qt.Key_Up)
            compare(list.currentIndex, 0)
            keyClick(Qt.Key_Down)
            compare(list.currentIndex, 1)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            compare(list.currentIndex, 2)
            keyClick(Qt.Key_Up)
            compare(list.currentIndex, 1)
        }

        function test_clickSelectsAndFocuses() {
            const holder = createTemporaryObject(listComponent, stage)
            const list = holder.list
            findChild(holder, "elsewhere").forceActiveFocus()
            verify(!list.activeFocus)
            verify(!findChild(list, "focusFrame").visible)
            mouseClick(list, 50, 2 * list.rowHeight + 15)
            compare(list.currentIndex, 2)
            verify(list.activeFocus)
            verify(findChild(list, "focusFrame").visible)
        }

        function test_columnsShareTheWidth() {
            const list = createTemporaryObject(listComponent, stage).list
            compare(list.colWidths[0], 100)
            compare(list.colWidths[1], 100)
            compare(list.rowHeight, 30)
        }
    }
}
