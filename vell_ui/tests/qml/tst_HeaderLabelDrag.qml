import QtQuick
import QtTest
import com.marrowlane.vell_ui

Item {
    id: stage
    width: 400
    height: 100

    TestCase {
        name: "HeaderLabelDrag"
        when: windowShown

        Component {
            id: headingsComponent
            Item {
                property alias handle: handle
                width: 400
                height: 40
                Text { id: statusLabel; height: 24; text: "Name" }
                Rectangle { id: farLeft; x: 0; width: 100; height: 24 }
                Rectangle { id: column; x: 103; width: 40; height: 24 }
                HeaderLabelDrag {
                    id: handle
                    height: 24
                    controlToLeft: column
                    controlToFarLeft: farLeft
                }
            }
        }

        // Moves the held mouse so that the handle ends at x; returns the mouse's x.
        function dragTo(headings, mouseX, x) {
            const next = mouseX + (x - headings.handle.x)
            mouseMove(headings, next, 10, -1, Qt.LeftButton)
            compare(headings.handle.x, x)
            return next
        }

        function test_widthIsClampedWhileDraggingAndOnlyRaisedOnRelease() {
            const headings = createTemporaryObject(headingsComponent, stage)
            const handle = headings.handle
            compare(handle.x, 146)
            let mouseX = handle.x + 4
            mousePress(headings, mouseX, 10)
            mouseX += 30
            mouseMove(headings, mouseX, 10, -1, Qt.LeftButton) // past the drag threshold
            mouseX += 10
            mouseMove(headings, mouseX, 10, -1, Qt.LeftButton)

            mouseX = dragTo(headings, mouseX, 100 + 3 - 1 + 20) // a 20-pixel column
            compare(handle.desiredWidth, 40)
            mouseX = dragTo(headings, mouseX, 100 + 3 - 1 + 2000)
            compare(handle.desiredWidth, 1024)
            mouseRelease(headings, mouseX, 10)
            compare(handle.desiredWidth, 2000)
        }
    }
}
