import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import com.marrowlane.vell_ui

// A rounded panel of the mixer: a title bar, shown when there is a title, above the
// panel's own content. Items given as titleContent stand before the title.
Rectangle {
    id: section

    property string title: "Instrumentals"
    property string tooltip: ""
    property alias titleContent: titleExtras.data
    default property alias content: body.data
    // The width the content is laid out in; it follows the panel's own width only, so
    // content may size its columns by it without waiting on its own layout.
    readonly property real contentWidth: width - 2 * column.anchors.margins

    VellTheme { id: theme }

    implicitHeight: column.implicitHeight + 12
    radius: 6
    color: theme.dark_background_color
    border.color: theme.light_border_color

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 6
        spacing: 6

        RowLayout {
            objectName: "titleBar"
            visible: section.title !== ""
            spacing: 6

            Row {
                id: titleExtras
                spacing: 4
            }
            Text {
                objectName: "title"
                text: section.title
                font: theme.heavy_label
                color: theme.light_text_color

                HoverHandler { id: titleHover }
                VellToolTip {
                    delay: 500
                    visible: titleHover.hovered && section.tooltip !== ""
                    text: section.tooltip
                }
            }
        }
        ColumnLayout {
            id: body
            Layout.fillWidth: true
            spacing: 4
        }
    }
}
