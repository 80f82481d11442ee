import QtQuick
import QtTest
import com.marrowlane.vell_ui

Item {
    id: stage
    width: 200
    height: 200

    TestCase {
        id: testCase
        name: "FlatInputWindow"
        when: windowShown

        property var events: []

        Component {
            id: dialogComponent
            FlatInputWindow {
                title: "Name"
                text: "Enter a name"
                // Each signal records whether the window was already hidden.
                onAccepted: testCase.events.push("accepted:" + (visible ? "shown" : "hidden"))
                onCancelled: testCase.events.push("cancelled:" + (visible ? "shown" : "hidden"))
                onNegated: testCase.events.push("negated:" + (visible ? "shown" : "hidden"))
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

        function test_okNeedsNonBlankText_data() {
            return [
                { tag: "empty", value: "", enabled: false },
                { tag: "blanks", value: "   ", enabled: false },
                { tag: "a letter", value: "a", enabled: true },
            ]
        }
        function test_okNeedsNonBlankText(data) {
            const dialog = createTemporaryObject(dialogComponent, stage, { value: data.value })
            compare(child(dialog, "okButton").enabled, data.enabled)
        }

        function test_confirmationMustBeTicked() {
            const dialog = showDialog({ showConfirmation: true, confirmationText: "I understand" })
            const ok = child(dialog, "okButton")
            keyClick("a")
            compare(dialog.value, "a")
            verify(!ok.enabled)
            keyClick(Qt.Key_Return)
            compare(events, [])
            verify(dialog.visible)
            child(dialog, "confirmationCheckbox").checked = true
            verify(ok.enabled)
            keyClick(Qt.Key_Return)
            compare(events, ["accepted:hidden"])
        }

        function test_escape_data() {
            return [
                { tag: "to negate, button hidden", escToNegate: true, expected: ["negated:hidden"] },
                { tag: "to cancel", escToNegate: false, expected: ["cancelled:hidden"] },
            ]
        }
        function test_escape(data) {
            const dialog = showDialog({ escToNegate: data.escToNegate })
            verify(!child(dialog, "negateButton").visible)
            keyClick(Qt.Key_Escape)
            compare(events, data.expected)
        }

        function test_returnAcceptsOnlyWhatOkWould_data() {
            return [
                { tag: "empty field", showInputField: true, expected: [] },
                { tag: "no field", showInputField: false, expected: ["accepted:hidden"] },
            ]
        }
        function test_returnAcceptsOnlyWhatOkWould(data) {
            const dialog = showDialog({ showInputField: data.showInputField })
            keyClick(Qt.Key_Return)
            compare(events, data.expected)
            compare(dialog.visible, data.expected.length === 0)
        }

        function test_buttonsHideTheWindowFirst_data() {
            return [
                { tag: "OK", button: "okButton", expected: ["accepted:hidden"] },
                { tag: "Cancel", button: "cancelButton", expected: ["cancelled:hidden"] },
                { tag: "negate", button: "negateButton", expected: ["negated:hidden"] },
            ]
        }
        function test_buttonsHideTheWindowFirst(data) {
            const dialog = showDialog({ value: "typed", showNegateButton: true, negateButtonText: "Don't Save" })
            mouseClick(child(dialog, data.button))
            compare(events, data.expected)
            compare(dialog.value, "typed")
        }

        // The column lays out when the window polishes, so the window is shown here.
        function test_sizeFollowsTheContentInHeightOnly() {
            const dialog = showDialog({})
            const withField = dialog.height
            dialog.showInputField = false
            tryVerify(() => dialog.height < withField)
            const withoutField = dialog.height
            dialog.showConfirmation = true
            tryVerify(() => dialog.height > withoutField)
            const withConfirmation = dialog.height
            dialog.showNegateButton = true
            waitForRendering(dialog.contentItem)
            compare(dialog.height, withConfirmation)
            compare(dialog.minimumHeight, withConfirmation)
            compare(dialog.maximumHeight, withConfirmation)
            compare(dialog.width, 425)
            compare(dialog.minimumWidth, 425)
            compare(dialog.maximumWidth, 425)
        }
    }
}
