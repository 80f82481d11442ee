import QtQuick
import QtTest
import com.marrowlane.vell_ui

Rectangle {
    id: stage
    width: 100
    height: 100
    color: "#202020"

    Component {
        id: buttonComponent
        SfxPlayButton {}
    }

    TestCase {
        name: "SfxPlayButton"
        when: windowShown

        function isGreen(colour) {
            return colour.g > 0.4 && colour.r < 0.2 && colour.b < 0.2
        }
        function isRed(colour) {
            return colour.r > 0.9 && colour.g < 0.1 && colour.b < 0.1
        }
        function isBackground(colour) {
            return Qt.colorEqual(colour, stage.color)
        }

        function button(size, properties) {
            const props = Object.assign({ width: size, height: size }, properties || {})
            return createTemporaryObject(buttonComponent, stage, props)
        }

        function test_stopSquareIsExact() {
            const stop = button(24, { playing: true })
            tryVerify(() => isRed(grabImage(stop).pixel(12, 12)))
            const image = grabImage(stop)
            for (let x = 0; x < 24; ++x) {
                for (let y = 0; y < 24; ++y) {
                    const inside = x >= 6 && x <= 17 && y >= 6 && y <= 17
                    const pixel = image.pixel(x, y)
                    verify(inside ? isRed(pixel) : isBackground(pixel), `(${x}, ${y}) is ${pixel}`)
                }
            }
        }

        function test_playTriangleEndsAtItsTip() {
            const play = button(28)
            tryVerify(() => isGreen(grabImage(play).pixel(18, 14)))
            const image = grabImage(play)
            verify(isBackground(image.pixel(22, 14)), String(image.pixel(22, 14)))
            verify(isBackground(image.pixel(6, 14)), String(image.pixel(6, 14)))
            verify(isGreen(image.pixel(8, 14)), String(image.pixel(8, 14)))
        }

        // The square covers the whole triangle, so only stopping shows a symbol left behind.
        function test_theOldSymbolLeavesNoTrace_data() {
            return [
                { tag: "playing leaves no triangle", from: false },
                { tag: "stopping leaves no square", from: true },
            ]
        }
        function test_theOldSymbolLeavesNoTrace(data) {
            const shows = (playing) => playing ? isRed(grabImage(symbol).pixel(14, 14))
                                               : isGreen(grabImage(symbol).pixel(18, 14))
            const symbol = button(28, { playing: data.from })
            tryVerify(() => shows(data.from))
            symbol.playing = !data.from
            tryVerify(() => shows(!data.from))
            const image = grabImage(symbol)
            const isOld = data.from ? isRed : isGreen
            for (let x = 0; x < 28; ++x) {
                for (let y = 0; y < 28; ++y)
                    verify(!isOld(image.pixel(x, y)), `old symbol at (${x}, ${y})`)
            }
        }

        function test_handleClick_data() {
            return [
                { tag: "managed", manages: true, playing: true },
                { tag: "left to its user", manages: false, playing: false },
            ]
        }
        function test_handleClick(data) {
            const symbol = button(28, { buttonManagesState: data.manages })
            tryVerify(() => isGreen(grabImage(symbol).pixel(18, 14)))
            symbol.handleClick(true)
            compare(symbol.playing, data.playing)
            if (data.playing) {
                tryVerify(() => isRed(grabImage(symbol).pixel(14, 14)))
            } else {
                wait(50)
                verify(isGreen(grabImage(symbol).pixel(18, 14)))
            }
        }
    }
}
