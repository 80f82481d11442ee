import QtQuick
import QtQuick.Controls.Basic
import QtTest
// After the controls: an unqualified TabButton here is the library's own.
import com.marrowlane.vell_ui

Item {
    id: stage
    width: 400
    height: 200

    VellTheme { id: theme }

    Component {
        id: oneTabComponent
        CustomTabBar {
            width: 300
            CustomTabButton {
                text: "Playlist"
                source: "qrc:/images/arrow_drop_down.svg"
            }
        }
    }
    Component {
        id: threeTabsComponent
        CustomTabBar {
            property alias first: first
            property alias second: second
            property alias third: third
            width: 380
            currentIndex: 0
            CustomTabButton { id: first; text: "Markers"; source: "qrc:/images/arrow_drop_down.svg" }
            CustomTabButton { id: second; text: "Mixer"; source: "qrc:/images/arrow_drop_down.svg" }
            CustomTabButton { id: third; text: "Events"; source: "qrc:/images/arrow_drop_down.svg" }
        }
    }
    Component {
        id: modeTabComponent
        ModeTabButton {}
    }
    Component {
        id: plainTabsComponent
        TabBar {
            property alias first: first
            width: 300
            TabButton { id: first; text: "One"; source: "qrc:/images/arrow_drop_down.svg" }
            TabButton { text: "Two" }
        }
    }

    TestCase {
        name: "TabBarAndButtons"
        when: windowShown

        function init() {
            mouseMove(stage, stage.width - 1, stage.height - 1)
        }

        function test_bottomLineOpenUnderTheCurrentTab() {
            const bar = createTemporaryObject(oneTabComponent, stage)
            compare(bar.currentIndex, 4)
            const left = findChild(bar, "leftBottomLine")
            const right = findChild(bar, "rightBottomLine")
            verify(!left.visible)
            verify(!right.visible)

            bar.currentIndex = 0
            const tab = bar.contents[0]
            verify(left.visible)
            verify(right.visible)
            compare(left.width, 0)
            compare(right.x, tab.x + tab.width)
            compare(right.width, 1)
            compare(left.y, bar.height - 1)

            bar.currentIndex = -1
            verify(!left.visible)
            verify(!right.visible)
        }

        function test_lineRightOfAMiddleTab() {
            const bar = createTemporaryObject(threeTabsComponent, stage, { currentIndex: 1 })
            const left = findChild(bar, "leftBottomLine")
            const right = findChild(bar, "rightBottomLine")
            compare(left.width, bar.second.x)
            compare(right.x, bar.second.x + bar.second.width)
            compare(right.x + right.width, bar.third.x + bar.third.width + 1)
            const filler = findChild(bar, "filler")
            compare(filler.width, bar.width - (bar.third.x + bar.third.width))
            compare(filler.height, bar.height)
            compare(bar.height, Math.floor(bar.third.implicitHeight))
            verify(bar.height > 0)
        }

        function test_hiddenTabTakesNoRoom() {
            const bar = createTemporaryObject(threeTabsComponent, stage)
            verify(bar.second.width > 0)
            bar.second.visible = false
            compare(bar.second.width, 0)
            tryCompare(bar.third, "x", bar.first.x + bar.first.width)
        }

        function test_tabWidthAndCaption() {
            const bar = createTemporaryObject(threeTabsComponent, stage)
            compare(bar.first.width, Math.floor(bar.first.contentItem.implicitWidth * 1.3))
            verify(bar.first.isSelected)
            verify(bar.first.font.bold)
            verify(!bar.second.font.bold)
            compare(findChild(bar.first, "caption").color.toString(), "#ffffff")
            compare(findChild(bar.second, "caption").color.toString(), "#808080")
            compare(bar.first.text, "Markers")
        }

        function test_iconTint_data() {
            return [
                { tag: "selected", index: 0, enabled: true, tint: "#ffffff" },
                { tag: "unselected", index: 1, enabled: true, tint: "#808080" },
                { tag: "disabled", index: 1, enabled: false, tint: "#696969" },
            ]
        }
        function test_iconTint(data) {
            const bar = createTemporaryObject(threeTabsComponent, stage)
            const tab = [bar.first, bar.second][data.index]
            tab.enabled = data.enabled
            compare(findChild(tab, "iconOverlay").color.toString(), data.tint)
        }

        function test_hover_data() {
            return [
                { tag: "no hover effect", effect: false, background: "#191919", strip: "#00000000" },
                { tag: "hover effect", effect: true, background: "#2a2a2a", strip: "#696969" },
            ]
        }
        function test_hover(data) {
            const bar = createTemporaryObject(threeTabsComponent, stage)
            const tab = bar.second
            tab.showHoverEffect = data.effect
            // Whether controls track hovering by default is the platform's choice.
            tab.hoverEnabled = true
            mouseMove(tab, tab.width / 2, tab.height / 2)
            tryVerify(() => tab.hovered)
            compare(tab.background.color.toString(), data.background)
            const strip = findChild(tab, "topStrip")
            verify(strip.visible)
            compare(strip.color.toString(), data.strip)
        }

        function test_selectedStripIsTransparentByDefault() {
            const bar = createTemporaryObject(threeTabsComponent, stage)
            const strip = findChild(bar.first, "topStrip")
            verify(strip.visible)
            compare(strip.color.toString(), "#00000000")
            compare(bar.first.background.color.toString(), "#202020")
        }

        function test_clickMakesTheTabCurrent() {
            const bar = createTemporaryObject(threeTabsComponent, stage)
            mouseClick(bar.third)
            compare(bar.currentIndex, 2)
            verify(bar.third.isSelected)
        }

        // Built on the controls library's tab button, not on this library's TabButton of the
        // same name, whatever order the files' imports come in.
        function test_tabsDeriveFromTheControlsTabButton() {
            const bar = createTemporaryObject(threeTabsComponent, stage)
            compare(bar.first.imageMargin, undefined)
            const mode = createTemporaryObject(modeTabComponent, stage)
            compare(mode.imageMargin, undefined)
            compare(mode.text, "Tab")
        }

        function test_libraryTabButton() {
            const bar = createTemporaryObject(plainTabsComponent, stage)
            const tab = bar.first
            compare(tab.imageMargin, 5)
            verify(tab.isSelected)
            compare(findChild(tab, "caption").color.toString(), "#ffffff")
            compare(findChild(bar.itemAt(1), "caption").color.toString(), "#808080")
            compare(tab.width, tab.implicitWidth * 1.2)
            verify(!findChild(tab, "iconOverlay").visible)
            tab.enabled = false
            verify(findChild(tab, "iconOverlay").visible)
        }
    }
}
