pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import com.marrowlane.vell_ui

// A caption over a sunken, scrolling list of texts, one a line. It offers no selection.
Item {
    id: control

    property string text: ""
    property alias model: list.model
    property alias value: list.model
    property VellTheme theme: ownTheme
    property int spacing: 5
    property int fontSize: 16

    // The list has no height of its own: the window gives the control its height.
    implicitHeight: caption.implicitHeight + list.implicitHeight
    implicitWidth: caption.implicitWidth + list.implicitWidth

    VellTheme { id: ownTheme }

    Label {
        id: caption
        anchors { left: parent.left; right: parent.right; top: parent.top }
        text: control.text
        font.pixelSize: control.fontSize
        color: control.theme.default_text_color
    }

    Rectangle {
        objectName: "listBox"
        anchors { top: caption.bottom; topMargin: control.spacing; left: parent.left; right: parent.right;
                  bottom: parent.bottom }
        color: control.theme.light_background_color
        border.width: 2
        border.color: control.theme.light_border_color
        radius: 2

        ListView {
            id: list
            objectName: "fileList"
            anchors { fill: parent; margins: 2 }
            clip: true
            // Shown only while the entries do not fit: the library's bar has no fading of its own.
            ScrollBar.vertical: CustomScrollBar {
                policy: ScrollBar.AsNeeded
                visible: size < 1.0
            }

            delegate: Text {
                required property var modelData
                text: modelData
                padding: 5
                font.pixelSize: 14
                color: control.theme.default_text_color
            }
        }
    }
}
