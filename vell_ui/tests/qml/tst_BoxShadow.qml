import QtQuick
import QtTest
import com.marrowlane.vell_ui

Item {
    id: stage
    width: 600
    height: 120

    Component {
        id: shadowOnWhite
        Rectangle {
            property alias shadow: shadow
            width: 600
            height: 120
            color: "white"
            BoxShadow {
                id: shadow
                x: 60
                y: 30
                width: 80
                height: 60
                horizontalOffset: 4
                verticalOffset: 2
                radius: 8
                color: "#80000000"
            }
        }
    }

    TestCase {
        name: "BoxShadow"
        when: windowShown

        function alphaAt(scene, x, y) {
            return 1 - grabImage(scene).pixel(x, y).r
        }

        // A Gaussian edge of radius 8 (deviation 2.7 px) at pixel centres: the colour's own
        // alpha well inside, 0.21 half a pixel out, 0.09 two and a half out, nothing beyond.
        // The shadow lies 4 px right and 2 px down of the item (64..144, 32..92).
        function test_edgeFollowsAGaussian_data() {
            return [
                { tag: "inside", x: 100, y: 62, alpha: 0.5 },
                { tag: "right, 2.5 px in", x: 141, y: 62, alpha: 0.41 },
                { tag: "right, 0.5 px out", x: 144, y: 62, alpha: 0.21 },
                { tag: "right, 2.5 px out", x: 146, y: 62, alpha: 0.09 },
                { tag: "right, 6.5 px out", x: 150, y: 62, alpha: 0 },
                { tag: "bottom, 0.5 px out", x: 100, y: 92, alpha: 0.21 },
                { tag: "bottom, 2.5 px out", x: 100, y: 94, alpha: 0.09 },
                { tag: "left, 0.5 px out", x: 63, y: 62, alpha: 0.21 },
                { tag: "left, 2.5 px out", x: 61, y: 62, alpha: 0.09 },
                { tag: "top, 4.5 px out", x: 100, y: 27, alpha: 0.02 },
            ]
        }

        function test_edgeFollowsAGaussian(data) {
            const scene = createTemporaryObject(shadowOnWhite, stage)
            const alpha = alphaAt(scene, data.x, data.y)
            verify(Math.abs(alpha - data.alpha) <= 0.09,
                   "alpha " + alpha.toFixed(2) + ", a Gaussian edge has " + data.alpha)
            const pixel = grabImage(scene).pixel(data.x, data.y)
            compare(pixel.r, pixel.b, "a black shadow stays grey")
        }

        // A wide area keeps the same edges and corners along its whole length.
        function test_aLongAreaKeepsItsEdges() {
            const scene = createTemporaryObject(shadowOnWhite, stage)
            const near = [alphaAt(scene, 144, 62), alphaAt(scene, 100, 92), alphaAt(scene, 145, 93)]
            scene.shadow.width = 480
            const far = [alphaAt(scene, 544, 62), alphaAt(scene, 500, 92), alphaAt(scene, 545, 93)]
            for (let i = 0; i < near.length; ++i)
                verify(Math.abs(near[i] - far[i]) <= 0.02, i + ": " + near[i].toFixed(3) + " against " + far[i].toFixed(3))
            verify(Math.abs(alphaAt(scene, 300, 62) - 0.5) <= 0.02)
        }

        // Steps smaller than the area of 7 x 7 pixels vanish: at its middle five of the six
        // steps add up, 1 - 0.5^(5/6).
        function test_aSmallAreaIsDrawnWhole() {
            const scene = createTemporaryObject(shadowOnWhite, stage)
            scene.shadow.width = 7
            scene.shadow.height = 7
            scene.shadow.horizontalOffset = 0
            scene.shadow.verticalOffset = 0
            verify(Math.abs(alphaAt(scene, 63, 33) - 0.44) <= 0.03, alphaAt(scene, 63, 33).toFixed(3))
        }

        function test_theShadowTakesItsColour() {
            const scene = createTemporaryObject(shadowOnWhite, stage)
            scene.shadow.color = "#80ff0000"
            const pixel = grabImage(scene).pixel(100, 62)
            verify(pixel.r > 0.95, pixel.toString())
            verify(Math.abs(pixel.g - 0.5) <= 0.02, pixel.toString())
            compare(pixel.g, pixel.b)
        }
    }
}
