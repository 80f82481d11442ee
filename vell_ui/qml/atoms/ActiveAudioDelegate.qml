import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Controls.impl
import com.marrowlane.vell_ui

// One playing or kept sound: its pin, name, time played over length with the played part
// shaded, and a play/stop button. A click in the middle asks for a jump to that point.
// The row writes progress and isPinned into its model entry; play and stop it only asks
// for, and its symbol follows the model's isPlaying.
Item {
    id: row

    required property var model
    property Item background: middle
    property VellTheme theme: ownTheme

    signal playTrack(int playerId)
    signal stopTrack(int playerId, bool isUrgent)
    signal setPosition(int playerId, real position)

    function formatTime(time) {
        const minutes = Math.floor(time / 60)
        const seconds = Math.floor(time % 60)
        return minutes + ":" + (seconds < 10 ? "0" : "") + seconds
    }

    // An ordinary stop fades the sound out; the row never asks for an immediate one.
    function toggleIsPlaying() {
        if (model.isPlaying)
            stopTrack(model.id, false)
        else
            playTrack(model.id)
    }

    function seek(x) {
        const duration = model.duration
        if (!(duration > 0))
            return
        const fraction = x / middle.width
        const time = fraction * duration
        const progress = time < 1 ? 0 : (duration - time < 1 ? 1 : fraction)
        model.progress = progress
        setPosition(model.id, progress)
    }

    VellTheme { id: ownTheme }

    Item {
        id: pinArea
        objectName: "pinArea"
        width: 48
        height: 48

        Image {
            id: pinIcon
            objectName: "pinIcon"
            anchors.centerIn: parent
            source: "qrc:/images/keep.svg"
            sourceSize.width: 20
            sourceSize.height: 20
            fillMode: Image.PreserveAspectFit
            visible: row.model.isPinned === true
        }
        // The pin greyed while unpinned; tinted on the CPU, once per colour: an effect
        // would need a layer and a shader.
        IconImage {
            objectName: "pinOverlay"
            anchors.fill: pinIcon
            source: pinIcon.source
            sourceSize: pinIcon.sourceSize
            fillMode: pinIcon.fillMode
            color: "#5a5a5a"
            visible: !pinIcon.visible
        }
        MouseArea {
            objectName: "pinMouseArea"
            anchors.fill: parent
            hoverEnabled: true
            // keep_off is the sign for unpinning, shown only over a pinned row's pin.
            onEntered: {
                if (row.model.isPinned)
                    pinIcon.source = "qrc:/images/keep_off.svg"
            }
            onExited: pinIcon.source = "qrc:/images/keep.svg"
            onClicked: {
                row.model.isPinned = !row.model.isPinned
                pinIcon.source = "qrc:/images/keep.svg"
            }
        }
    }

    Item {
        id: middle
        objectName: "middleArea"
        anchors.left: pinArea.right
        anchors.right: playArea.left
        height: row.height

        Rectangle {
            objectName: "progressBar"
            width: row.model.progress * middle.width
            height: middle.height
            color: "#10FFFFFF"
        }
        Column {
            anchors.fill: parent
            anchors.margins: 5
            spacing: 5

            Text {
                objectName: "nameText"
                width: parent.width
                height: (parent.height - parent.spacing) / 2
                text: row.model.name ? row.model.name : "Name not set"
                color: row.theme.light_text_color
                font.pixelSize: row.theme.default_font.pixelSize
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
            Text {
                objectName: "timeText"
                width: parent.width
                text: row.model.duration > 0
                      ? row.formatTime(row.model.progress * row.model.duration) + " / "
                        + row.formatTime(row.model.duration)
                      : "0:00 / 0:00"
                color: row.theme.default_text_color
                font.pixelSize: row.theme.small_font.pixelSize
                horizontalAlignment: Text.AlignHCenter
            }
        }
        MouseArea {
            objectName: "seekArea"
            anchors.fill: parent
            onClicked: (mouse) => row.seek(mouse.x)
        }
    }

    Item {
        id: playArea
        width: 40
        height: 40
        anchors.right: row.right
        anchors.verticalCenter: row.verticalCenter

        SfxPlayButton {
            objectName: "playButton"
            width: 28
            height: 28
            anchors.centerIn: parent
            buttonManagesState: false
            playing: row.model.isPlaying === true

            MouseArea {
                objectName: "playArea"
                anchors.fill: parent
                onClicked: row.toggleIsPlaying()
            }
        }
    }
}
