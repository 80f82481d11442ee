import QtQuick
import QtQuick.Controls.Basic

// A small pop-up menu as wide as its widest row. It reads the theme of the file that
// places it, under the id theme.
Menu {
    id: contextMenu

    width: {
        let widest = 0
        let padding = 0
        for (let i = 0; i < count; ++i) {
            const row = itemAt(i)
            if (!row)
                continue
            widest = Math.max(widest, row.contentItem ? row.contentItem.implicitWidth : 0)
            padding = Math.max(padding, row.padding)
        }
        return widest + 2 * padding + 20
    }

    delegate: MenuItem {
        id: row

        implicitHeight: 40

        contentItem: Text {
            text: row.text
            font: row.font
            color: theme.default_text_color
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            leftPadding: row.checkable && row.indicator ? row.indicator.width : 0
            rightPadding: row.subMenu && row.arrow ? row.arrow.width : 0
        }

        background: Rectangle {
            opacity: row.enabled ? 1 : 0.3
            color: row.highlighted ? Qt.lighter(theme.lighter_bg_color_popup, 1.25) : "transparent"
        }

        arrow: Canvas {
            x: row.width - width
            implicitWidth: 40
            implicitHeight: 40
            visible: row.subMenu !== null
            onPaint: {
                const ctx = getContext("2d")
                ctx.fillStyle = row.highlighted ? "#ffffff" : "#AAAAAA"
                ctx.moveTo(15, 15)
                ctx.lineTo(width - 15, height / 2)
                ctx.lineTo(15, height - 15)
                ctx.closePath()
                ctx.fill()
            }
        }
    }

    background: Rectangle {
        color: theme.lighter_bg_color_popup
    }
}
