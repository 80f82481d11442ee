import QtQuick
import QtTest
import com.marrowlane.vell_ui

Item {
    id: stage
    width: 300
    height: 200

    Item {
        id: elsewhere
        width: 10
        height: 10
    }

    Component {
        id: spinComponent
        CustomSpinBox {
            y: 50
            width: 150
            from: 0
            to: 127
        }
    }
    Component {
        id: textComponent
        CustomTextInput {
            y: 100
            width: 150
        }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "TextAndSpinInputs"
        when: windowShown

        function typeInto(spin, text) {
            const edit = findChild(findChild(spin, "field"), "edit")
            edit.forceActiveFocus()
            edit.selectAll()
            for (const character of text)
                keyClick(character)
            elsewhere.forceActiveFocus()
        }

        function test_spinBox_data() {
            return [
                { tag: "start at 78", props: { intValue: 78 }, act: () => {},
                  intValue: 78, text: "78", minus: true, plus: true },
                { tag: "set above to", props: {}, act: (spin) => { spin.intValue = 500 },
                  intValue: 127, text: "127", minus: true, plus: false },
                { tag: "disabled minus at from", props: { intValue: 0 },
                  act: (spin) => mouseClick(findChild(spin, "decrementButton")),
                  intValue: 0, text: "0", minus: false, plus: true },
                { tag: "minus into infinite", props: { intValue: 0, underflowWithInfinite: true },
                  act: (spin) => mouseClick(findChild(spin, "decrementButton")),
                  intValue: -1, text: "Infinite", minus: false, plus: true },
                { tag: "plus out of infinite", props: { intValue: -1, underflowWithInfinite: true },
                  act: (spin) => mouseClick(findChild(spin, "incrementButton")),
                  intValue: 0, text: "0", minus: true, plus: true },
                { tag: "typed above to", props: { intValue: 5 }, act: (spin) => typeInto(spin, "200"),
                  intValue: 127, text: "127", minus: true, plus: false },
                { tag: "typed no number", props: { intValue: 5 }, act: (spin) => typeInto(spin, "abc"),
                  intValue: 5, text: "5", minus: true, plus: true },
                { tag: "typed no number with infinite", props: { intValue: 5, underflowWithInfinite: true },
                  act: (spin) => typeInto(spin, "abc"),
                  intValue: -1, text: "Infinite", minus: false, plus: true },
                { tag: "typed leading digits", props: { intValue: 5 }, act: (spin) => typeInto(spin, "12x"),
                  intValue: 12, text: "12", minus: true, plus: true },
            ]
        }
        function test_spinBox(data) {
            const spin = createTemporaryObject(spinComponent, stage, data.props)
            data.act(spin)
            compare(spin.intValue, data.intValue)
            compare(spin.value, data.text)
            compare(findChild(spin, "decrementButton").enabled, data.minus)
            compare(findChild(spin, "incrementButton").enabled, data.plus)
        }

        function test_spinBoxBelowTheInfiniteStepTakesFrom() {
            const spin = createTemporaryObject(spinComponent, stage, { from: 3, underflowWithInfinite: true, intValue: 10 })
            spin.intValue = -20
            compare(spin.intValue, 3)
            compare(spin.value, "3")
        }

        function test_everyClickOfADoubleClickSteps() {
            const spin = createTemporaryObject(spinComponent, stage, { intValue: 3 })
            mouseDoubleClickSequence(findChild(spin, "incrementButton"))
            compare(spin.intValue, 5)
            compare(spin.value, "5")
        }

        function test_textInputReportsTheEndOfEditing() {
            const input = createTemporaryObject(textComponent, stage, { text: "one" })
            const finished = createTemporaryObject(spyComponent, stage, { target: input, signalName: "editingFinished" })
            const edit = findChild(input, "edit")
            edit.forceActiveFocus()
            keyClick(Qt.Key_End)
            keyClick("s")
            compare(input.text, "ones")
            compare(finished.count, 0)
            elsewhere.forceActiveFocus()
            compare(finished.count, 1)
            compare(edit.color.toString(), "#000000")
            compare(input.color.toString(), "#ffffff")
        }

        function test_textInputNotEditable() {
            const input = createTemporaryObject(textComponent, stage, { text: "fixed", editable: false })
            const edit = findChild(input, "edit")
            edit.forceActiveFocus()
            verify(!edit.activeFocus)
        }
    }
}
