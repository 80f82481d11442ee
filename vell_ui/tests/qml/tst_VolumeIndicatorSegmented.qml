import QtQuick
import QtTest
import com.marrowlane.vell_ui

Item {
    id: stage
    width: 300
    height: 100

    Component {
        id: meterComponent
        VolumeIndicatorSegmented {
            width: 240
            height: 20
        }
    }

    TestCase {
        name: "VolumeIndicatorSegmented"
        when: windowShown

        function test_levels_data() {
            return [
                { tag: "silence", value: 0, reading: "-∞ dB", full: 0, partial: -1 },
                { tag: "full", value: 1.0, reading: "0 dB", full: 8, partial: -1 },
                { tag: "half", value: 0.5, reading: "-6 dB", full: 6, partial: 6 },
                { tag: "-60 dB", value: 0.001, reading: "-60 dB", full: 0, partial: 0 },
            ]
        }
        // full: segments lit over their whole width; partial: the one lit in part, or -1.
        function test_levels(data) {
            const meter = createTemporaryObject(meterComponent, stage, { value: data.value })
            compare(findChild(meter, "reading").text, data.reading)
            for (let i = 0; i < meter.segments; ++i) {
                const segment = findChild(meter, "segment" + i)
                const lit = findChild(segment, "lit")
                if (i < data.full)
                    verify(lit.width >= segment.width, "segment " + i + " fully lit")
                else if (i === data.partial)
                    verify(lit.width > 0 && lit.width < segment.width, "segment " + i + " partly lit")
                else
                    compare(lit.width, 0, "segment " + i + " dark")
            }
        }

        function test_segmentColoursShadeFromTheStart() {
            const meter = createTemporaryObject(meterComponent, stage, { value: 1.0 })
            compare(findChild(findChild(meter, "segment0"), "lit").color.toString(), "#008000")
            compare(findChild(findChild(meter, "segment1"), "lit").color.toString(), "#128e12")
            compare(findChild(findChild(meter, "segment7"), "lit").color.toString(), "#7ee07e")
        }
    }
}
