import QtQuick
import QtTest
import com.marrowlane.vell_ui

Item {
    id: stage
    width: 200
    height: 120

    Component {
        id: shadowOnWhite
        Rectangle {
            property alias shadow: shadow
            width: 200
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

        // A Gaussian edge of radius 8 (deviation 2.7 px) at pixel centres: the colour's own
        // alpha well inside, 0.21 half a pixel out, 0.09 two and a half out, nothing beyond.
        // The shadow lies 4 px right and 2 px down of the item (60..140, 30..90).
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
            waitForRendering(scene)
            const pixel = grabImage(scene).pixel(data.x, data.y)
            const alpha = 1 - pixel.r
            verify(Math.abs(alpha - data.alpha) <= 0.09,
                   "alpha " + alpha.toFixed(2) + ", a Gaussian edge has " + data.alpha)
            compare(pixel.r, pixel.b, "a black shadow stays grey")
        }

        function test_stepsAreFewAndShareTheColour() {
            const scene = createTemporaryObject(shadowOnWhite, stage)
            const steps = []
            for (let i = 0; i < scene.shadow.children.length; ++i) {
                if (scene.shadow.children[i].color !== undefined)
                    steps.push(scene.shadow.children[i])
            }
            compare(steps.length, scene.shadow.steps)
            scene.shadow.color = "#40ff0000"
            for (const step of steps) {
                compare(step.color.r, 1)
                compare(step.color.g, 0)
            }
        }
    }
}
