import QtQuick
import QtTest
import com.marrowlane.vell_ui

Item {
    id: stage
    width: 400
    height: 300

    Component {
        id: sliderComponent
        VellCustomSlider {
            x: 20
            y: 20
            width: 200
        }
    }
    Component {
        id: volumeComponent
        VellCustomVolumeSlider {
            x: 20
            y: 20
            width: 200
        }
    }
    Component {
        id: dialComponent
        VellCustomDial {
            x: 100
            y: 100
        }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        id: testCase
        name: "SlidersAndDial"
        when: windowShown

        function init() {
            // A pointer left over a slider by an earlier test would hover it.
            mouseMove(stage, stage.width - 1, stage.height - 1)
        }

        function movedSpy(control) {
            return createTemporaryObject(spyComponent, stage, { target: control, signalName: "moved" })
        }

        // Where the centre of the handle stands for the value, in the slider's coordinates.
        function xFor(slider, value) {
            const extent = slider.availableWidth - slider.handle.width
            return slider.leftPadding + slider.handle.width / 2 + extent * (value - slider.from) / (slider.to - slider.from)
        }

        function dragHandle(slider, value) {
            const y = slider.height / 2
            mousePress(slider, xFor(slider, slider.value), y)
            mouseMove(slider, xFor(slider, (slider.value + value) / 2), y)
            mouseMove(slider, xFor(slider, value), y)
            mouseRelease(slider, xFor(slider, value), y)
        }

        function test_dragSnapsNearTheZeroMark_data() {
            return [
                { tag: "near the mark", showZeroMark: true, to: 0.52, snapped: true },
                { tag: "outside the tolerance", showZeroMark: true, to: 0.54, snapped: false },
                { tag: "no mark", showZeroMark: false, to: 0.52, snapped: false },
            ]
        }
        function test_dragSnapsNearTheZeroMark(data) {
            const slider = createTemporaryObject(sliderComponent, stage, { value: 0.2, showZeroMark: data.showZeroMark })
            const moved = movedSpy(slider)
            dragHandle(slider, data.to)
            verify(moved.count > 0)
            if (data.snapped) {
                compare(slider.value, 0.5)
            } else {
                verify(slider.value !== 0.5)
                fuzzyCompare(slider.value, data.to, 0.01)
            }
            compare(findChild(slider, "zeroMark").visible, data.showZeroMark)
        }

        function test_arrowKeysStepAndSnap() {
            const slider = createTemporaryObject(sliderComponent, stage, { value: 0.38, sliderStep: 0.1 })
            compare(slider.step, 0.1)
            const moved = movedSpy(slider)
            slider.forceActiveFocus()
            verify(slider.isFocused)
            keyClick(Qt.Key_Right)
            compare(slider.value, 0.5)
            compare(moved.count, 1)
            keyClick(Qt.Key_Right)
            fuzzyCompare(slider.value, 0.6, 1e-12)
            compare(moved.count, 2)
        }

        function test_leftAtTheLowerEndStays() {
            const slider = createTemporaryObject(sliderComponent, stage, { value: 0 })
            const moved = movedSpy(slider)
            slider.forceActiveFocus()
            keyClick(Qt.Key_Left)
            compare(slider.value, 0)
            compare(moved.count, 1)
        }

        function test_defaultStepReachesAnEnd() {
            const slider = createTemporaryObject(sliderComponent, stage)
            slider.forceActiveFocus()
            keyClick(Qt.Key_Right)
            compare(slider.value, 1)
        }

        function test_altRightClickResets_data() {
            return [
                { tag: "to the zero mark", showZeroMark: true, expected: 0.5 },
                { tag: "to zero without a mark", showZeroMark: false, expected: 0 },
            ]
        }
        function test_altRightClickResets(data) {
            const slider = createTemporaryObject(sliderComponent, stage, { value: 0.9, showZeroMark: data.showZeroMark })
            const moved = movedSpy(slider)
            mouseClick(slider, 30, slider.height / 2, Qt.RightButton, Qt.AltModifier)
            compare(slider.value, data.expected)
            compare(moved.count, 1)
            // The popup is made at the first right click that opens it.
            verify(!findChild(slider, "valuePopup"))
        }

        function test_volumePopup_data() {
            return [
                { tag: "-6 dB", typed: "-6", key: "ok", value: 0.7866278611, moves: 1 },
                { tag: "-20 dB by Return", typed: "-20", key: "return", value: Math.exp(-0.8), moves: 1 },
                { tag: "below the range", typed: "-90", key: "ok", value: 0.04076220398, moves: 1 },
                // Text that is no number leaves the value as Escape does.
                { tag: "no number", typed: "abc", key: "ok", value: 0.5, moves: 0 },
                { tag: "escape", typed: "-20", key: "escape", value: 0.5, moves: 0 },
            ]
        }
        function test_volumePopup(data) {
            const slider = createTemporaryObject(volumeComponent, stage)
            const moved = movedSpy(slider)
            mouseClick(slider, 30, slider.height / 2, Qt.RightButton)
            const popup = findChild(slider, "valuePopup")
            tryVerify(() => popup.opened)
            const field = findChild(slider, "valueField")
            compare(field.text, "-17.329")
            verify(field.field.activeFocus)
            for (const character of data.typed)
                keyClick(character)
            compare(field.text, data.typed)
            if (data.key === "ok")
                mouseClick(findChild(slider, "okButton"))
            else if (data.key === "return")
                keyClick(Qt.Key_Return)
            else
                keyClick(Qt.Key_Escape)
            tryVerify(() => !popup.visible)
            fuzzyCompare(slider.value, data.value, 1e-9)
            verify(!isNaN(slider.value))
            compare(moved.count, data.moves)
        }

        function test_volumeToolTipAndStep() {
            const slider = createTemporaryObject(volumeComponent, stage)
            compare(findChild(slider, "volumeToolTip").text, "Value: -17.3 dB")
            slider.forceActiveFocus()
            keyClick(Qt.Key_Right)
            fuzzyCompare(slider.value, 0.51, 1e-12)
            compare(findChild(slider, "volumeToolTip").text, "Value: -16.8 dB")
        }

        function test_dialDragSnapsToTheCentre_data() {
            // 25 pixels wide: a drag over twice its width turns it through the whole range.
            return [
                { tag: "0.08 snaps", dx: 2, expected: 0 },
                { tag: "0.12 stays", dx: 3, expected: 0.12 },
            ]
        }
        function test_dialDragSnapsToTheCentre(data) {
            const dial = createTemporaryObject(dialComponent, stage)
            compare(dial.width, 25)
            const moved = movedSpy(dial)
            const y = dial.height / 2
            mousePress(dial, 12, y)
            mouseMove(dial, 12 + data.dx, y)
            mouseRelease(dial, 12 + data.dx, y)
            verify(moved.count > 0)
            fuzzyCompare(dial.value, data.expected, 1e-9)
        }
    }
}
