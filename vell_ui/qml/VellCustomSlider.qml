import QtQuick
import QtQuick.Controls.Basic

// A flat slider with an optional zero mark it snaps to, arrow-key steps of a chosen size,
// Alt + right click to reset, and a right-click popup for typing an exact value. Every
// change the operator makes, by mouse, key or popup, ends in moved().
Slider {
    id: control

    property real zeroMark: 0.5
    property int zeroMarkWidth: 2
    property bool showZeroMark: true
    property string barFillColor: "#26a5de"
    property real snapTolerance: 0.03
    property real step: 5.0
    property alias sliderStep: control.step
    readonly property alias isFocused: control.activeFocus
    property var customDisplayFunction: function (value) { return value.toFixed(3) }
    property var customInvertFunction: function (text) { return parseFloat(text) }

    value: 0.5
    from: 0
    to: 1
    focusPolicy: Qt.StrongFocus

    onMoved: {
        if (showZeroMark && Math.abs(value - zeroMark) / (to - from) < snapTolerance)
            value = zeroMark
    }

    Keys.onRightPressed: {
        value = Math.min(value + step, to)
        moved()
    }
    Keys.onLeftPressed: {
        value = Math.max(value - step, from)
        moved()
    }

    // What the popup's text turns into; text that is no number leaves the value alone.
    function applyTypedValue(text) {
        const typed = customInvertFunction(text)
        valuePopup.item.close()
        if (!Number.isFinite(typed))
            return
        value = typed
        moved()
    }

    VellTheme { id: theme }

    background: Rectangle {
        x: control.leftPadding
        y: control.topPadding + control.availableHeight / 2 - height / 2
        implicitWidth: 200
        implicitHeight: 4
        width: control.availableWidth
        height: implicitHeight
        radius: 2
        color: "#555555"

        Rectangle {
            objectName: "zeroMark"
            readonly property real fraction: (control.zeroMark - control.from) / (control.to - control.from)
            // Under the handle's centre when the slider stands at the zero mark.
            x: fraction * parent.width - control.handle.width * (fraction - 0.5) - width / 2
            y: -7
            z: -1
            width: control.zeroMarkWidth
            height: parent.height + 15
            radius: 1
            color: "#666666"
            visible: control.showZeroMark
        }
        Rectangle {
            objectName: "barFill"
            width: control.visualPosition * parent.width
            height: parent.height
            radius: 2
            color: control.barFillColor
        }
    }

    BoxShadow {
        x: control.handle.x
        y: control.handle.y
        width: control.handle.width
        height: control.handle.height
        z: -0.5
        radius: 8
        cornerRadius: control.handle.radius
        color: "#aa000000"
    }

    handle: Rectangle {
        x: control.leftPadding + control.visualPosition * (control.availableWidth - width)
        y: control.topPadding + control.availableHeight / 2 - height / 2
        implicitWidth: 16
        implicitHeight: 12
        radius: 2
        color: control.pressed || control.hovered ? Qt.lighter("#69696a", 1.3) : "#69696a"

        FocusHighlight {
            visible: control.activeFocus
        }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: (mouse) => {
            if (mouse.modifiers & Qt.AltModifier) {
                control.value = control.showZeroMark ? control.zeroMark : 0
                control.moved()
            } else {
                valuePopup.active = true
                valuePopup.item.open()
            }
        }
    }

    // Made at the first right click: a window holds many sliders, and few are typed into.
    Loader {
        id: valuePopup
        active: false
        sourceComponent: Popup {
            objectName: "valuePopup"
            parent: control
            width: 200
            height: 50
            modal: true
            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

            onAboutToShow: valueField.text = control.customDisplayFunction(control.value)
            onOpened: valueField.field.forceActiveFocus()

            background: Rectangle {
                color: Qt.darker(theme.default_bg_color, 1.4)
                border.width: 0
            }

            contentItem: Item {
                Row {
                    anchors.centerIn: parent
                    spacing: 10
                    Keys.onReturnPressed: control.applyTypedValue(valueField.text)

                    RecessedTextInput {
                        id: valueField
                        objectName: "valueField"
                        width: 120
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    FlatButton {
                        objectName: "okButton"
                        text: "OK"
                        anchors.verticalCenter: parent.verticalCenter
                        onClicked: control.applyTypedValue(valueField.text)
                    }
                }
            }
        }
    }
}
