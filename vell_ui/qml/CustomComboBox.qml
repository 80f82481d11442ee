import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Window

// The dark drop-down list of every window. activated() reports only the operator's
// choice: a click on a row, or Enter or Return in the open list. It reads the theme of the
// file that places it, under the id theme.
//
// The wrapper, not the wrapped box, takes the keyboard focus: the box accepts Enter and
// Return itself, and those keys must go on to the items around it.
Item {
    id: root

    property alias model: combo.model
    property alias textRole: combo.textRole
    property alias valueRole: combo.valueRole
    property alias currentIndex: combo.currentIndex
    readonly property alias currentValue: combo.currentValue
    property alias displayText: combo.displayText
    readonly property alias count: combo.count
    property alias delegate: combo.delegate
    // The open list; reading it makes it, if the box has not been opened before.
    readonly property alias choices: combo.popup
    readonly property alias comboControl: combo
    readonly property alias mainLabel: label
    // How much wider than its text the box is: the text's margin, the arrow and the gap
    // between them. It does not follow the box's width, so an owner may size the box by it.
    readonly property real textInsets: label.x + 6 + indicatorCanvas.width + combo.rightPadding
    property int minimumPopupWidth: -1
    property int offsetSize: 2
    property bool isCompleted: false
    property var font: theme.default_font
    property color default_bg_color: "#1b1b1b"
    property color default_popup_bg_color: Qt.lighter("#1b1b1b", 1.8)

    signal activated(int index)
    signal enterPressed()

    function valueAt(index) {
        return combo.valueAt(index)
    }

    function indexOfValue(value) {
        return combo.indexOfValue(value)
    }

    implicitWidth: combo.implicitWidth
    implicitHeight: combo.implicitHeight
    activeFocusOnTab: true

    Component.onCompleted: isCompleted = true

    Keys.onPressed: (event) => {
        const popup = combo.popup
        switch (event.key) {
        case Qt.Key_Space:
            if (popup.visible) {
                popup.takeListRow()
                popup.close()
            } else {
                popup.open()
            }
            event.accepted = true
            break
        case Qt.Key_Enter:
        case Qt.Key_Return:
            if (popup.visible) {
                popup.takeListRow()
                root.activated(combo.currentIndex)
                popup.close()
            } else {
                root.enterPressed()
            }
            // The window around the box sees the key as well.
            event.accepted = false
            break
        case Qt.Key_Up:
            if (popup.visible)
                popup.moveRow(-1)
            event.accepted = true
            break
        case Qt.Key_Down:
            if (popup.visible)
                popup.moveRow(1)
            event.accepted = true
            break
        case Qt.Key_Escape:
            // Closes an open list, as the wrapped box would; otherwise the window's.
            event.accepted = popup.visible
            popup.close()
            break
        }
    }

    BoxShadow {
        x: combo.x
        y: combo.y
        width: combo.width
        height: combo.height
        horizontalOffset: root.offsetSize / 2
        verticalOffset: root.offsetSize
        radius: 8
        color: "#66000000"
    }

    ComboBox {
        id: combo
        anchors.fill: parent
        implicitHeight: 30
        font: root.font
        focusPolicy: Qt.NoFocus
        leftPadding: 0
        topPadding: 0
        bottomPadding: 0

        onPressedChanged: {
            if (pressed)
                root.forceActiveFocus(Qt.MouseFocusReason)
            indicatorCanvas.requestPaint()
        }
        // Only a click on a row comes here: the wrapped box never has the keys.
        onActivated: (index) => root.activated(index)
        onEnabledChanged: indicatorCanvas.requestPaint()

        background: Rectangle {
            implicitWidth: 120
            implicitHeight: 40
            radius: 0
            color: !combo.enabled ? Qt.lighter("#525252", 0.5)
                 : combo.pressed ? Qt.lighter(root.default_bg_color, 0.8)
                 : combo.hovered ? Qt.lighter(root.default_bg_color, 1.3)
                 : root.default_bg_color

            BasicBevel {}
        }

        contentItem: Item {
            Text {
                id: label
                objectName: "mainLabel"
                x: 8
                // Ends a little before the arrow, so that a long name never runs under it.
                width: combo.width - root.textInsets
                height: combo.height
                text: combo.displayText
                font: combo.font
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                color: !combo.enabled ? "gray" : (combo.pressed ? "silver" : "white")
            }
        }

        indicator: Canvas {
            id: indicatorCanvas
            x: combo.width - width - combo.rightPadding
            y: (combo.height - height) / 2
            width: 12
            height: 8
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.fillStyle = !combo.enabled ? "gray" : (combo.pressed ? "silver" : "white")
                ctx.beginPath()
                ctx.moveTo(0, 0)
                ctx.lineTo(width, 0)
                ctx.lineTo(width / 2, height)
                ctx.closePath()
                ctx.fill()
            }
        }

        Rectangle {
            objectName: "focusFrame"
            anchors.fill: parent
            color: "transparent"
            border.width: 2
            border.color: theme.default_selected_color_intense
            opacity: 0.7
            visible: root.activeFocus
        }

        delegate: ItemDelegate {
            id: row

            width: ListView.view ? ListView.view.width : implicitWidth
            implicitHeight: 40
            padding: 0
            highlighted: ListView.isCurrentItem

            // One control shows a list model of the program, a list of maps and a plain
            // list of strings.
            readonly property var shownValue: {
                // A list model with several roles gives its rows no modelData.
                const data = typeof modelData === "undefined" ? undefined : modelData
                if (root.textRole === "")
                    return data
                if (data !== null && typeof data === "object")
                    return data[root.textRole]
                if (typeof data === "string")
                    return data
                return model[root.textRole]
            }

            onHoveredChanged: if (hovered) combo.popup.arrowKeys = false

            contentItem: Rectangle {
                color: row.highlighted || (row.hovered && !combo.popup.arrowKeys)
                       ? Qt.lighter(root.default_popup_bg_color, 1.3) : root.default_popup_bg_color

                Text {
                    id: rowText
                    objectName: "rowText"
                    x: 5
                    width: parent.width - 10
                    height: parent.height
                    text: row.shownValue === undefined || row.shownValue === null ? qsTr("Undefined")
                                                                                  : String(row.shownValue)
                    color: "white"
                    font: root.font
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }
            }
            background: null

            ToolTip.visible: row.hovered && rowText.truncated
            ToolTip.text: rowText.text
            ToolTip.delay: 1000
            ToolTip.timeout: 5000
        }

        // No id and nothing read from it at creation: the box makes it when first opened.
        popup: ComboBoxChoices {
            box: root
            control: combo
        }
    }
}
