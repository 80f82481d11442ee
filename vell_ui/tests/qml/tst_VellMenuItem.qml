import QtQuick
import QtTest
import com.marrowlane.vell_ui

Item {
    id: stage
    width: 200
    height: 100

    VellTheme { id: theme }

    Component {
        id: itemComponent
        VellMenuItem {
            width: 150
            height: 40
        }
    }

    TestCase {
        name: "VellMenuItem"
        when: windowShown

        function test_whiteTextOnADarkRow() {
            const item = createTemporaryObject(itemComponent, stage, { menuText: "Row" })
            const text = findChild(item, "rowText")
            compare(text.text, "Row")
            compare(text.color.toString(), "#ffffff")
            compare(text.leftPadding, 10)
            compare(text.topPadding, 10)
            compare(text.font.pixelSize, 14)
            const row = findChild(item, "rowBackground")
            compare(row.color.toString(), "#1d1d1d")
            compare(row.width, 150)
        }
    }
}
