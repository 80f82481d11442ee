import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Window

// The open list of a CustomComboBox. The box makes it the first time it is opened, not
// with the box: a window holds many boxes and most are never opened.
Popup {
    id: popup
    objectName: "choices"

    // The CustomComboBox around the list, and the combo box inside it.
    required property Item box
    required property ComboBox control

    // Set by the arrow keys: a hovered row is not lit unless it is the list's row.
    property bool arrowKeys: false

    // Qt 6.4 has no popup window of its own: the list stays inside the box's window,
    // just below the box or, where it would pass the window's bottom, raised by the
    // overlap and 35 pixels more, and never above the window's top.
    function place() {
        const window = control.Window.window
        if (!window)
            return
        list.forceLayout()
        const top = box.mapToItem(null, 0, 0).y
        const overlap = top + control.height - 1 + popup.height - window.height
        const below = control.height - 1
        popup.y = Math.max(overlap > 0 ? below - overlap - 35 : below, -top)
    }

    // The list's row one up or down, never past its ends; the keys, not the mouse, light it.
    function moveRow(step) {
        list.currentIndex = step < 0 ? Math.max(list.currentIndex + step, 0)
                                     : Math.min(list.currentIndex + step, control.count - 1)
        popup.arrowKeys = true
    }

    // The list's row becomes the choice, when there is one and it differs.
    function takeListRow() {
        if (list.currentIndex !== -1 && list.currentIndex !== control.currentIndex)
            control.currentIndex = list.currentIndex
    }

    y: control.height - 1
    width: Math.max(control.width, box.minimumPopupWidth)
    height: Math.min(list.contentHeight + topPadding + bottomPadding, list.heightLimit)
    padding: 1

    onAboutToShow: Qt.callLater(popup.place)

    background: Rectangle {
        color: box.default_bg_color
        border.width: 0

        BasicBevel {}
    }

    contentItem: Rectangle {
        color: box.default_bg_color
        implicitHeight: list.contentHeight

        ListView {
            id: list
            objectName: "list"

            readonly property real heightLimit: Math.min(Screen.height / 2,
                                                         Window.window ? Window.window.height - 16 : Infinity)

            anchors.fill: parent
            clip: true
            model: popup.visible ? control.delegateModel : null
            currentIndex: control.highlightedIndex
            boundsBehavior: Flickable.StopAtBounds
        }

        Rectangle {
            id: scrollBar
            objectName: "scrollBar"

            readonly property real followedY: list.visibleArea.yPosition * list.height

            x: list.width - width
            y: followedY
            width: 10
            height: list.visibleArea.heightRatio * list.height
            color: "#69696a"
            visible: list.contentHeight > list.height

            MouseArea {
                anchors.fill: parent
                drag.target: scrollBar
                drag.axis: Drag.YAxis
                drag.minimumY: 0
                drag.maximumY: list.height - scrollBar.height
                drag.threshold: 0
                drag.smoothed: false
                onPositionChanged: {
                    if (drag.active)
                        list.contentY = scrollBar.y / (list.height - scrollBar.height)
                                        * (list.contentHeight - list.height)
                }
                // Dragging took the bar's place over; afterwards it follows the list again.
                onReleased: scrollBar.y = Qt.binding(() => scrollBar.followedY)
            }
        }
    }
}
