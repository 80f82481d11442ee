import QtQuick
import QtTest
import com.marrowlane.vell_ui

Item {
    id: stage
    width: 100
    height: 100

    Component {
        id: indicatorComponent
        WaitIndicator {}
    }

    TestCase {
        name: "WaitIndicator"
        when: windowShown

        function test_startWithoutTimeDoesNothing_data() {
            return [{ tag: "zero", time: 0 }, { tag: "negative", time: -1 }]
        }
        function test_startWithoutTimeDoesNothing(data) {
            const indicator = createTemporaryObject(indicatorComponent, stage)
            indicator.start(data.time)
            verify(!indicator.visible)
            verify(!indicator.timer.running)
            compare(indicator.totalTime, 10.0)
        }

        function test_hidesItselfWhenTheTimeIsUp() {
            const indicator = createTemporaryObject(indicatorComponent, stage)
            const started = Date.now()
            indicator.start(1)
            verify(indicator.visible)
            compare(indicator.width, 32)
            tryVerify(() => !indicator.visible, 3000)
            const elapsed = Date.now() - started
            verify(elapsed >= 1000, "hidden after " + elapsed + " ms")
            verify(elapsed <= 1500, "hidden after " + elapsed + " ms")
            compare(indicator.progress, 1)
            compare(indicator.angle, 360)
            verify(!indicator.timer.running)
        }

        function test_stopKeepsTheProgressAndAStartRunsFromZero() {
            const indicator = createTemporaryObject(indicatorComponent, stage)
            indicator.start(1)
            wait(500)
            indicator.stop()
            verify(!indicator.visible)
            const kept = indicator.progress
            verify(kept >= 0.4 && kept <= 0.7, "progress " + kept)
            compare(indicator.angle, kept * 360)
            wait(200)
            compare(indicator.progress, kept)

            indicator.start(1)
            tryVerify(() => indicator.progress < kept, 500)
            verify(indicator.progress < 0.3, "progress " + indicator.progress)
        }

        function test_aSecondStartKeepsTheOrigin() {
            const indicator = createTemporaryObject(indicatorComponent, stage)
            indicator.start(10)
            const origin = indicator.startTime
            wait(100)
            indicator.start(20)
            compare(indicator.startTime, origin)
            compare(indicator.totalTime, 20)
        }
    }
}
