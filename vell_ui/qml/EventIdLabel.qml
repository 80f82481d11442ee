import QtQuick
import QtQuick.Controls.Basic

// The id of the event being created or changed; one click copies it to the clipboard.
// It reads the theme of the file that places it, under the id theme.
Item {
    id: label

    property string value: ""
    property alias text: caption.text

    implicitHeight: row.implicitHeight
    implicitWidth: row.implicitWidth

    Row {
        id: row
        spacing: 5

        Text {
            id: caption
            text: "Event ID:"
            font: theme.small_font
            color: theme.dim_text_color
        }
        TextEdit {
            id: idText
            objectName: "idText"
            text: label.value === "" ? "(none)" : label.value
            readOnly: true
            wrapMode: TextEdit.Wrap
            selectionColor: "transparent"
            font: theme.small_font
            color: theme.dim_text_color

            MouseArea {
                id: copyArea
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                hoverEnabled: true
                onClicked: {
                    idText.selectAll()
                    idText.copy()
                    notice.visible = true
                    // A second click while the notice shows keeps the first click's time.
                    if (!noticeTimer.running)
                        noticeTimer.start()
                }

                ToolTip.visible: containsMouse
                ToolTip.text: "Click to Copy to Clipboard"
                ToolTip.delay: 1000
                ToolTip.timeout: 5000
            }
        }
        Text {
            id: notice
            objectName: "copiedNotice"
            text: "Copied!"
            font: theme.small_font
            color: theme.dim_text_color
            visible: false
        }
    }

    Timer {
        id: noticeTimer
        interval: 1000
        onTriggered: notice.visible = false
    }
}
