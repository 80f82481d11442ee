import QtQuick
import QtTest
import com.marrowlane.vell_ui

Item {
    id: stage
    width: 300
    height: 100

    Component {
        id: packageComponent
        PackageControl {
            width: 250
            height: 40
            toggleText: "Include audio"
        }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "PackageControl"
        when: windowShown

        function test_returnKey_data() {
            return [
                { tag: "on the button", focus: "button", clicks: 1, toggled: false },
                { tag: "on the switch", focus: "toggle", clicks: 0, toggled: true },
            ]
        }
        function test_returnKey(data) {
            const control = createTemporaryObject(packageComponent, stage)
            const clicks = createTemporaryObject(spyComponent, stage, { target: control, signalName: "clicked" })
            control[data.focus].forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(clicks.count, data.clicks)
            compare(control.toggled, data.toggled)
        }

        function test_switchGrowsWithTheFocus() {
            const control = createTemporaryObject(packageComponent, stage)
            compare(control.toggle.scale, 0.65)
            control.toggle.forceActiveFocus()
            compare(control.toggle.scale, 0.75)
            control.button.forceActiveFocus()
            compare(control.toggle.scale, 0.65)
        }

        function test_clickAndLook() {
            const control = createTemporaryObject(packageComponent, stage)
            const clicks = createTemporaryObject(spyComponent, stage, { target: control, signalName: "clicked" })
            compare(control.button.text, "Package")
            compare(control.button.width, 80)
            compare(control.button.x, 5)
            mouseClick(control.button)
            compare(clicks.count, 1)
            mouseClick(control.toggle)
            verify(control.toggled)
            compare(clicks.count, 1)
            compare(findChild(control, "caption").text, "Include audio")
        }
    }
}
