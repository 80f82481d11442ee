import QtQuick
import QtTest
import com.marrowlane.vell_ui

Item {
    id: stage
    width: 300
    height: 200

    Component {
        id: spinComponent
        RecessedSpinBox {}
    }
    Component {
        id: labelledComponent
        TextInputControl {
            property int textChanges: 0
            width: 200
            onTextChanged: textChanges++
        }
    }
    Component {
        id: areaComponent
        RecessedTextArea {
            width: 200
            height: 60
        }
    }
    Component {
        id: fieldComponent
        RecessedTextInput { width: 100 }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "RecessedInputControls"
        when: windowShown

        function test_spinBoxStartState_data() {
            return [
                { tag: "infinity", props: { from: 0 }, intValue: 0, value: "∞", minus: false, plus: true },
                { tag: "two from one", props: { from: 1, defaultValue: "2" }, intValue: 2, value: "2", minus: true, plus: true },
                // The start value equals the initial 1: no change, so the buttons stay as built.
                { tag: "one from one", props: { from: 1, defaultValue: "1" }, intValue: 1, value: "1", minus: true, plus: true },
                { tag: "at the top", props: { from: 0, to: 99, defaultValue: "99" }, intValue: 99, value: "99", minus: true, plus: false },
            ]
        }
        function test_spinBoxStartState(data) {
            const spin = createTemporaryObject(spinComponent, stage, data.props)
            compare(spin.intValue, data.intValue)
            compare(spin.value, data.value)
            compare(spin.decrementButton.enabled, data.minus)
            compare(spin.incrementButton.enabled, data.plus)
            compare(spin.height, 25)
        }

        function test_spinBoxButtonsFollowOnlyChangesOfTheValue() {
            const spin = createTemporaryObject(spinComponent, stage, { from: 0, defaultValue: "3" })
            verify(spin.decrementButton.enabled)
            spin.from = 5
            verify(spin.decrementButton.enabled)
            spin.intValue = 4
            verify(!spin.decrementButton.enabled)
            spin.from = 0
            verify(!spin.decrementButton.enabled)
        }

        function test_spinBoxButtonsOnlySignal() {
            const spin = createTemporaryObject(spinComponent, stage, { defaultValue: "3" })
            const increments = createTemporaryObject(spyComponent, stage, { target: spin, signalName: "incrementValue" })
            const decrements = createTemporaryObject(spyComponent, stage, { target: spin, signalName: "decrementValue" })
            mouseClick(spin.incrementButton)
            compare(increments.count, 1)
            compare(decrements.count, 0)
            compare(spin.intValue, 3)
            compare(spin.value, "3")
            mouseClick(spin.decrementButton)
            compare(decrements.count, 1)
            compare(spin.intValue, 3)
        }

        function test_spinBoxRelaysTheField() {
            const spin = createTemporaryObject(spinComponent, stage, { defaultValue: "3" })
            const edits = createTemporaryObject(spyComponent, stage, { target: spin, signalName: "textEdited" })
            const finished = createTemporaryObject(spyComponent, stage, { target: spin, signalName: "editingFinished" })
            spin.inputFocus = true
            tryVerify(() => findChild(spin, "input").field.activeFocus)
            keyClick(Qt.Key_4)
            compare(spin.value, "4")
            compare(edits.count, 1)
            keyClick(Qt.Key_Return)
            compare(finished.count, 1)
        }

        function test_labelledFieldReportsEveryEditAsATextChange() {
            const control = createTemporaryObject(labelledComponent, stage)
            control.hasFocus = true
            verify(control.field.activeFocus)
            control.textChanges = 0
            keyClick(Qt.Key_A)
            compare(control.textChanges, 1)
            keyClick(Qt.Key_B)
            compare(control.textChanges, 2)
            compare(control.value, "ab")
            compare(control.text, "Label")
        }

        function test_labelledFieldSize() {
            const control = createTemporaryObject(labelledComponent, stage, { spacing: 7 })
            const label = findChild(control, "label")
            compare(control.implicitHeight, label.height + 7 + control.field.parent.height)
            compare(control.theme.default_text_color.toString(), "#a4a4a4")
        }

        function test_textAreaTakesTheFocusByTabWithAllSelectedAndNeverReportsEdits() {
            const before = createTemporaryObject(fieldComponent, stage, { y: 150 })
            const area = createTemporaryObject(areaComponent, stage, { text: "first line\nsecond" })
            const edits = createTemporaryObject(spyComponent, stage, { target: area, signalName: "textEdited" })
            before.forceActiveFocus()
            verify(before.field.activeFocus)
            keyClick(Qt.Key_Tab)
            const edit = findChild(area, "area")
            verify(edit.activeFocus)
            compare(edit.selectedText, "first line\nsecond")
            keyClick(Qt.Key_X)
            compare(area.text, "x")
            compare(edits.count, 0)
        }
    }
}
