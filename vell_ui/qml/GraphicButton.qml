import QtQuick
import QtQuick.Controls.Basic

// A small icon-over-caption button of the editor bar. It reads the theme of the
// file that places it, under the id theme.
Item {
    id: root

    property alias text: caption.text
    property alias imageSource: icon.source
    property alias imageWidth: icon.width
    property alias imageHeight: icon.height
    property alias imageSourceSize: icon.sourceSize
    property bool showImage: true
    property bool hasImageSource: imageSource.toString() !== ""
    property int offsetSize: 2
    readonly property alias toolTip: tip

    signal clicked()

    width: 64
    height: showImage && hasImageSource ? 42 : 18

    BoxShadow {
        x: button.x
        y: button.y
        width: button.width
        height: button.height
        horizontalOffset: button.pressed ? 0 : root.offsetSize
        verticalOffset: button.pressed ? 0 : root.offsetSize
        radius: 8
        color: "#66000000"
    }
    Button {
        id: button
        anchors.fill: parent
        padding: 0
        focusPolicy: Qt.TabFocus
        transform: Translate {
            x: button.pressed ? root.offsetSize : 0
            y: button.pressed ? root.offsetSize : 0
        }
        onClicked: root.clicked()
        // Return clicks too, not only Space.
        Keys.onReturnPressed: button.clicked()

        background: Rectangle {
            color: !root.enabled ? Qt.lighter(theme.default_bg_color, 1.35)
                 : button.pressed || button.hovered ? Qt.lighter(theme.default_bg_color, 1.3)
                 : theme.default_bg_color
            transform: Translate {
                x: button.pressed ? root.offsetSize : 0
                y: button.pressed ? root.offsetSize : 0
            }

            BasicBevel { bevel_width: 1 }
            FocusHighlight {
                visible: button.activeFocus
            }
        }

        contentItem: Column {
            spacing: 0

            Image {
                id: icon
                anchors.horizontalCenter: parent.horizontalCenter
                width: 18
                height: visible ? 18 : 0
                fillMode: Image.PreserveAspectFit
                smooth: true
                clip: true
                opacity: root.enabled ? 1.0 : 0.3
                visible: root.hasImageSource && root.showImage
            }
            Text {
                id: caption
                width: button.width
                height: button.height - icon.height
                font.pixelSize: 9
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: !root.enabled ? "#666666" : (button.hovered ? "white" : "silver")
            }
        }

        VellToolTip {
            id: tip
            delay: 500
            visible: button.hovered && text !== ""
        }
    }
}
