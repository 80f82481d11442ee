import QtQuick
import QtTest
import com.marrowlane.vell_ui

Item {
    id: stage
    width: 300
    height: 200

    TestCase {
        name: "FlatButton"
        when: windowShown

        Component {
            id: buttonComponent
            FlatButton { text: "OK" }
        }

        function test_colours_data() {
            return [
                // Qt 6.4 rounds the grey's value 82 x 1.25 down: #666666.
                { tag: "plain", props: {}, normal: "#525252", active: "#353535", hover: "#666666" },
                { tag: "default", props: { isDefault: true }, normal: "#26a5de", active: "#186a8e", hover: "#42c4ff" },
                { tag: "cancel", props: { isCancel: true }, normal: "#de2926", active: "#8e1a18", hover: "#ff4542" },
                { tag: "default and cancel", props: { isDefault: true, isCancel: true },
                  normal: "#26a5de", active: "#186a8e", hover: "#42c4ff" },
            ]
        }

        function test_colours(data) {
            const button = createTemporaryObject(buttonComponent, stage, data.props)
            compare(button.normalColor.toString(), data.normal)
            compare(button.activeColor.toString(), data.active)
            compare(button.hoverColor.toString(), data.hover)
            compare(button.background.color.toString(), data.normal)
            compare(button.implicitHeight, 25)
        }

        function test_disabledIsGreyWithFadedText() {
            const button = createTemporaryObject(buttonComponent, stage, { isDefault: true, enabled: false })
            compare(button.background.color.toString(), "#424242")
            const label = findChild(button, "label")
            compare(label.opacity, 0.3)
            compare(label.color.toString(), "#ffffff")
        }

        function test_focusWithoutHoverShowsTheHoverColour() {
            const button = createTemporaryObject(buttonComponent, stage)
            button.forceActiveFocus()
            verify(button.activeFocus)
            verify(!button.hovered)
            compare(button.background.color.toString(), button.hoverColor.toString())
        }

        function test_pressedShowsTheActiveColourAndSilverText() {
            const button = createTemporaryObject(buttonComponent, stage, { isCancel: true })
            mousePress(button)
            compare(button.background.color.toString(), "#8e1a18")
            compare(findChild(button, "label").color.toString(), "#c0c0c0")
            mouseRelease(button)
        }

        function test_highVisMode() {
            const plain = createTemporaryObject(buttonComponent, stage)
            const large = createTemporaryObject(buttonComponent, stage, { highVisMode: true })
            compare(large.implicitHeight, 35)
            compare(large.implicitWidth - plain.implicitWidth, 10)
        }
    }
}
