import QtQuick
import QtTest
import com.marrowlane.vell_ui

Item {
    id: stage
    width: 300
    height: 100

    Component {
        id: barComponent
        FlatProgressBar { width: 200 }
    }

    TestCase {
        name: "FlatProgressBar"
        when: windowShown

        function test_fillAndTip_data() {
            return [
                { tag: "empty", value: 0.0, fill: 0, tip: 0, radius: 0 },
                // 0.04 x 64 is below the corner radius: no tip yet.
                { tag: "barely started", value: 0.04, fill: 8, tip: 0, radius: 3 },
                { tag: "half", value: 0.5, fill: 100, tip: 32, radius: 0 },
                { tag: "full", value: 1.0, fill: 200, tip: 64, radius: 3 },
            ]
        }
        function test_fillAndTip(data) {
            const bar = createTemporaryObject(barComponent, stage, { value: data.value })
            const fill = findChild(bar, "fill")
            const tip = findChild(bar, "tip")
            fuzzyCompare(fill.width, data.fill, 0.001)
            fuzzyCompare(tip.width, data.tip, 0.001)
            if (data.tip > 0) {
                compare(tip.radius, data.radius)
                fuzzyCompare(tip.x + tip.width, fill.width, 0.001)
            }
            compare(bar.implicitHeight, 12)
        }

        function test_aValueChangeRestartsTheShimmer() {
            const bar = createTemporaryObject(barComponent, stage, { value: 0.5 })
            const tip = findChild(bar, "tip")
            const moving = tip.gradient.stops[1]
            tryVerify(() => moving.position > 0.5, 2000)
            bar.value = 0.6
            verify(moving.position < 0.05, "middle stop at " + moving.position)
            wait(50)
            verify(moving.position < 0.2, "middle stop at " + moving.position)
            // It ends where the light end of the tip has narrowed to one pixel.
            tryVerify(() => Math.abs(moving.position - (tip.width - 1) / tip.width) < 0.001, 2000)
        }

        function test_colours() {
            const bar = createTemporaryObject(barComponent, stage, { value: 1.0 })
            compare(bar.background.color.toString(), "#525252")
            compare(findChild(bar, "fill").color.toString(), "#26a5de")
            const stops = findChild(bar, "tip").gradient.stops
            compare(stops[0].color.toString(), "#26a5de")
            compare(stops[2].color.toString(), "#90ddff")
        }
    }
}
