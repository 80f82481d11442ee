import QtQuick
import QtTest
import com.marrowlane.vell_ui

Item {
    id: stage
    width: 200
    height: 200

    TestCase {
        id: testCase
        name: "BubbleButton"
        when: windowShown

        property var events: []

        Component {
            id: buttonComponent
            BubbleButton {
                imageSource: "qrc:/images/arrow_drop_down.svg"
                onShortPressAndHold: testCase.events.push("hold")
                onClicked: testCase.events.push("click")
            }
        }

        function init() {
            events = []
        }

        // A window holds seventy tips and shows one at a time: a tip is made at its first
        // hover, opens below its button, and is kept for the next.
        function test_itsTipIsMadeAtTheFirstHoverAndKept() {
            const button = createTemporaryObject(buttonComponent, stage,
                                                 { width: 40, height: 30, hoverEnabled: true })
            button.toolTip.text = "Next song"
            const tip = button.toolTip
            compare(tip.shown, null)
            compare(tip.opened, false)
            mouseMove(button, 20, 15)
            tryVerify(() => tip.opened, 3000)
            const shown = tip.shown
            verify(shown !== null)
            compare(shown.text, "Next song")
            compare(shown.y, 36)
            mouseMove(stage, 190, 190)
            tryVerify(() => !tip.opened, 3000)
            mouseMove(button, 20, 15)
            tryVerify(() => tip.opened, 3000)
            compare(tip.shown, shown)
        }

        function test_holdPastTheDelayEmitsHoldThenClick() {
            const button = createTemporaryObject(buttonComponent, stage)
            compare(button.shortPressAndHoldDelay, 500)
            mousePress(button)
            tryVerify(() => events.length === 1, 2000)
            compare(events, ["hold"])
            wait(100) // released at about 600 ms
            mouseRelease(button)
            compare(events, ["hold", "click"])
        }

        function test_shortPressEmitsClickOnly() {
            const button = createTemporaryObject(buttonComponent, stage)
            mousePress(button)
            wait(300)
            mouseRelease(button)
            compare(events, ["click"])
            wait(400) // past the delay: the timer stopped with the release
            compare(events, ["click"])
        }

        function test_toggledIcon() {
            const button = createTemporaryObject(buttonComponent, stage, { toggled: true })
            const icon = findChild(button, "icon")
            compare(icon.source.toString(), "qrc:/images/arrow_drop_down.svg")
            button.toggledOnImageSource = "qrc:/images/tessaly.png"
            compare(icon.source.toString(), "qrc:/images/tessaly.png")
            button.toggled = false
            compare(icon.source.toString(), "qrc:/images/arrow_drop_down.svg")
        }

        function test_sizeAndFocusPolicy() {
            const button = createTemporaryObject(buttonComponent, stage)
            compare(button.implicitWidth, 52)
            compare(button.implicitHeight, 52)
            mouseClick(button)
            verify(!button.activeFocus) // a click takes no focus
        }

        function test_radiantPulseStepsOnlyWhenAsked() {
            const button = createTemporaryObject(buttonComponent, stage, { radiant: true, radiantPulse: false })
            const tint = findChild(button, "radiantTint")
            verify(tint.visible)
            wait(350)
            fuzzyCompare(tint.hue, 0.547, 1e-6)
            button.radiantPulse = true
            tryVerify(() => tint.hue > 0.548, 1000)
            button.radiantPulse = false
            fuzzyCompare(tint.hue, 0.547, 1e-6)
        }

        function test_returnClicksWhenFocused() {
            const button = createTemporaryObject(buttonComponent, stage)
            button.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(events, ["click"])
        }
    }
}
