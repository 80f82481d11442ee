import QtQuick
import QtQuick.Controls.Basic

// The push button of dialogs and tool windows: grey, blue when default, red when cancel.
Button {
    id: control

    property bool isDefault: false
    property bool isCancel: false
    property bool highVisMode: false
    property color normalColor: isDefault ? "#26a5de" : (isCancel ? "#de2926" : "#525252")
    property color activeColor: Qt.lighter(normalColor, 0.64)
    property color hoverColor: Qt.lighter(normalColor, 1.25)
    property color backgroundColorToUse: enabled ? normalColor : Qt.lighter("#525252", 0.8)
    readonly property alias toolTip: tip
    property alias imageSource: buttonImage.source
    property bool hasImageSource: imageSource.toString() !== ""

    implicitHeight: highVisMode ? 35 : 25
    implicitWidth: contentItem.implicitWidth + (highVisMode ? 35 : 25)
    focusPolicy: Qt.StrongFocus
    font: theme.default_font

    VellTheme { id: theme }

    background: Rectangle {
        radius: 3
        color: control.enabled && (control.hovered || control.activeFocus)
               ? (control.pressed ? control.activeColor : control.hoverColor)
               : control.backgroundColorToUse

        FocusHighlight {
            visible: control.activeFocus
        }
    }

    contentItem: Item {
        implicitWidth: content.implicitWidth
        implicitHeight: content.implicitHeight

        Row {
            id: content
            anchors.centerIn: parent
            spacing: 6

            Image {
                id: buttonImage
                anchors.verticalCenter: parent.verticalCenter
                fillMode: Image.PreserveAspectFit
                visible: control.hasImageSource
            }
            Text {
                objectName: "label"
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                font: control.font
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                opacity: control.enabled ? 1.0 : 0.3
                color: !control.enabled ? Qt.lighter("silver", 1.5) : (control.down ? "silver" : "white")
            }
        }
    }

    VellToolTip {
        id: tip
        delay: 500
        visible: control.hovered && text !== ""
    }
}
