import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts

// The application menu and its sub-menus: 40-pixel rows with each entry's shortcut
// written in the platform's notation.
Menu {
    id: customMenu

    property string backgroundColor: String(theme.lighter_bg_color_popup)

    // As wide as its widest row, so that entries and shortcuts are never cut.
    implicitWidth: {
        let widest = implicitBackgroundWidth + leftInset + rightInset
        for (let i = 0; i < count; ++i) {
            const row = itemAt(i)
            if (row)
                widest = Math.max(widest, row.implicitWidth + leftPadding + rightPadding)
        }
        return widest
    }

    // Everywhere but macOS shortcuts read "Ctrl+Shift+Z"; macOS uses the key symbols.
    function formatShortCutAsNativeString(shortcut) {
        if (!shortcut)
            return ""
        const os = Qt.platform.os.toLowerCase()
        let text = String(shortcut).toUpperCase()
        if (os === "osx" || os === "macos") {
            return text.replace(/CMD/g, "⌘").replace(/CTRL/g, "^").replace(/SHIFT/g, "⇧")
                       .replace(/BACKSPACE/g, "⌫").replace(/ALT/g, "⌥").replace(/\+/g, "")
                       .replace(/ /g, "Space").replace(/RIGHT/g, "▶")
        }
        return text.replace(/CMD/g, "INVALID").replace(/CTRL/g, "Ctrl").replace(/SHIFT/g, "Shift")
                   .replace(/ALT/g, "Alt").replace(/BACKSPACE/g, "Backspace").replace(/ /g, "Space")
                   .replace(/RIGHT/g, "Right Arrow")
    }

    VellTheme { id: theme }

    delegate: MenuItem {
        id: row

        implicitHeight: 40

        background: Rectangle {
            implicitHeight: 40
            color: row.highlighted ? theme.default_selected_color : customMenu.backgroundColor
        }

        contentItem: RowLayout {
            spacing: 16

            Text {
                objectName: "rowText"
                Layout.fillWidth: true
                text: row.text
                font.pixelSize: theme.default_font.pixelSize
                horizontalAlignment: Text.AlignLeft
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                color: row.enabled ? theme.light_text_color : Qt.darker(theme.light_text_color, 2.5)
            }
            Text {
                objectName: "shortcutText"
                text: row.action && row.action.shortcut ? customMenu.formatShortCutAsNativeString(row.action.shortcut) : ""
                font.pixelSize: theme.default_font.pixelSize
                verticalAlignment: Text.AlignVCenter
                color: Qt.darker(theme.light_text_color, 2.5)
                visible: !row.subMenu
            }
            // Room for the sub-menu arrow, which is drawn over the row's right end.
            Item {
                Layout.preferredWidth: row.subMenu ? 24 : 0
            }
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
        implicitWidth: 200
        color: customMenu.backgroundColor
    }
}
