import QtQuick
import QtTest
import com.marrowlane.vell_ui

Item {
    id: stage
    width: 200
    height: 200

    TestCase {
        id: testCase
        name: "FlatDialogWindow"
        when: windowShown

        property var events: []

        Component {
            id: dialogComponent
            FlatDialogWindow {
                title: "Title"
                text: "Message"
                onCheckboxConfirmed: testCase.events.push("checkboxConfirmed")
                onAccepted: testCase.events.push("accepted:" + (visible ? "shown" : "hidden"))
            }
        }

        function init() {
            events = []
        }

        function showDialog(properties) {
            const dialog = createTemporaryObject(dialogComponent, stage, properties)
            dialog.visible = true
            dialog.requestActivate()
            // Key presses go to the focus window, once it has given its item the focus.
            tryVerify(() => dialog.active && dialog.activeFocusItem !== null)
            return dialog
        }
        function child(dialog, name) {
            return findChild(dialog.contentItem, name)
        }

        function test_okWithTheBoxTicked_data() {
            return [
                { tag: "OK pressed", close: false, expected: ["checkboxConfirmed", "accepted:shown"] },
                { tag: "closed instead", close: true, expected: [] },
            ]
        }
        function test_okWithTheBoxTicked(data) {
            const dialog = showDialog({ showCheckbox: true })
            const box = child(dialog, "neverShowCheckbox")
            verify(box.visible)
            mouseClick(box)
            verify(box.checked)
            if (data.close)
                dialog.close()
            else
                mouseClick(child(dialog, "okButton"))
            compare(events, data.expected)
            verify(!dialog.visible)
        }

        function test_acknowledgeBoxGatesTheButtonButNotTheKeys_data() {
            return [
                { tag: "Enter", key: Qt.Key_Enter },
                { tag: "Return", key: Qt.Key_Return },
                { tag: "Escape", key: Qt.Key_Escape },
            ]
        }
        function test_acknowledgeBoxGatesTheButtonButNotTheKeys(data) {
            const dialog = showDialog({ acknowledgeCheckbox: true, okCheckboxString: "I have read this" })
            const ok = child(dialog, "okButton")
            const box = child(dialog, "acknowledgeCheckbox")
            verify(box.visible)
            verify(!ok.enabled)
            box.checked = true
            verify(ok.enabled)
            box.checked = false
            verify(!ok.enabled)
            keyClick(data.key)
            compare(events, ["accepted:shown"])
            verify(!dialog.visible)
        }

        function test_secretBoxShowsWhileControlIsHeld_data() {
            return [
                { tag: "secret only", showCheckbox: false, shownAtFirst: false },
                { tag: "secret and shown", showCheckbox: true, shownAtFirst: true },
            ]
        }
        function test_secretBoxShowsWhileControlIsHeld(data) {
            const dialog = showDialog({ makeNeverShowSecret: true, showCheckbox: data.showCheckbox })
            const box = child(dialog, "neverShowCheckbox")
            compare(box.visible, data.shownAtFirst)

            // As a keyboard reports them: the state before the key, which Qt turns into the
            // state after it.
            keyPress(Qt.Key_Control)
            verify(box.visible)
            keyRelease(Qt.Key_Control, Qt.ControlModifier)
            verify(!box.visible)

            keyPress(Qt.Key_Control)
            box.checked = true
            keyRelease(Qt.Key_Control, Qt.ControlModifier)
            verify(!box.visible)
            mouseClick(child(dialog, "okButton"))
            compare(events, ["checkboxConfirmed", "accepted:shown"])
        }

        function test_iconByType_data() {
            return [
                { tag: "warning", type: "warning", icon: "qrc:/images/warning_icon.svg", tint: "#FFC400" },
                { tag: "Warning", type: "Warning", icon: "qrc:/images/warning_icon.svg", tint: "#FFC400" },
                { tag: "WARNING", type: "WARNING", icon: "qrc:/images/warning_icon.svg", tint: "#FFC400" },
                { tag: "error", type: "error", icon: "qrc:/images/error_icon.svg", tint: "#FF5757" },
                { tag: "info", type: "info", icon: "qrc:/images/info_icon.svg", tint: "#00AEEF" },
                { tag: "lock", type: "lock", icon: "", tint: "Silver" },
                { tag: "empty", type: "", icon: "", tint: "Silver" },
            ]
        }
        function test_iconByType(data) {
            const dialog = createTemporaryObject(dialogComponent, stage, { type: data.type })
            const icon = child(dialog, "icon")
            compare(icon.source.toString(), data.icon)
            compare(icon.parent.visible, data.icon !== "")
            compare(dialog.getIconColorFromType(data.type), data.tint)
            if (data.icon !== "")
                tryCompare(icon, "status", Image.Ready)
        }

        function test_largerWindow() {
            const normal = createTemporaryObject(dialogComponent, stage)
            const larger = createTemporaryObject(dialogComponent, stage, { largerWindow: true })
            compare(normal.width, 325)
            compare(larger.width, 500)
            compare(child(larger, "message").width, 468)
            compare(larger.minimumWidth, 500)
            compare(larger.maximumWidth, 500)
        }
    }
}
