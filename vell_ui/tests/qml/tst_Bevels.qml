import QtQuick
import QtTest
import com.marrowlane.vell_ui

// Each bevel draws its lines around a 40 x 20 rectangle at (50, 50) of a white stage.
Rectangle {
    id: stage
    width: 200
    height: 200
    color: "white"

    TestCase {
        name: "Bevels"
        when: windowShown

        Component {
            id: basicInRect
            Rectangle {
                property alias bevel: bevel
                x: 50
                y: 50
                width: 40
                height: 20
                BasicBevel { id: bevel }
            }
        }
        Component {
            id: recessedInRect
            Rectangle {
                property alias bevel: bevel
                x: 50
                y: 50
                width: 40
                height: 20
                RecessedBevel { id: bevel }
            }
        }
        Component {
            id: customInRect
            Rectangle {
                property alias bevel: bevel
                x: 50
                y: 50
                width: 40
                height: 20
                CustomBevel { id: bevel }
            }
        }

        // A pixel of each line, in stage coordinates, by the raised bevel's names.
        readonly property var raisedLines: ({ rightLine: [89, 60], bottomLine: [70, 70], leftLine: [50, 60],
                                              topLine: [70, 50] })
        readonly property var recessedLines: ({ leftLine: [49, 60], rightLine: [90, 60], bottomLine: [70, 70],
                                                topLine: [70, 50] })

        // The stage drawn as it stands now.
        function pixel(x, y) {
            return grabImage(stage).pixel(x, y).toString()
        }

        function test_lineColours_data() {
            return [
                { tag: "#202020", dark: "#1d1d1d", light: "#2a2a2a" },
                { tag: "#282828", dark: "#242424", light: "#343434" },
                { tag: "#303030", dark: "#2b2b2b", light: "#3e3e3e" },
            ]
        }

        function test_lineColours(data) {
            for (const component of [basicInRect, customInRect, recessedInRect]) {
                const rect = createTemporaryObject(component, stage, { color: data.tag })
                const recessed = component === recessedInRect
                const lines = recessed ? recessedLines : raisedLines
                for (const name of ["rightLine", "bottomLine", "leftLine", "topLine"]) {
                    const raisedDark = name === "rightLine" || name === "bottomLine"
                    const dark = recessed ? !raisedDark : raisedDark
                    compare(pixel(lines[name][0], lines[name][1]), dark ? data.dark : data.light, name)
                }
                compare(pixel(70, 60), data.tag, "inside")
                rect.destroy()
            }
        }

        function test_coloursFollowTheRectangle() {
            const rect = createTemporaryObject(basicInRect, stage, { color: "#202020" })
            rect.color = "#303030"
            compare(rect.bevel.bevel_dark_color.toString(), "#2b2b2b")
            compare(pixel(70, 50), "#3e3e3e")
        }

        function test_basicGeometry() {
            const rect = createTemporaryObject(basicInRect, stage, { color: "#303030" })
            compare(pixel(70, 70), "#2b2b2b") // the bottom line, just below the area
            compare(pixel(70, 71), "#ffffff")
            compare(pixel(89, 60), "#2b2b2b")
            compare(pixel(90, 60), "#ffffff")

            rect.bevel.hide_bottom = true
            compare(pixel(70, 70), "#ffffff")
            compare(pixel(50, 60), "#3e3e3e")

            rect.bevel.hide_bottom = false
            rect.bevel.bevel_width = 3
            compare(pixel(70, 72), "#2b2b2b")
            compare(pixel(70, 73), "#ffffff")
            compare(pixel(70, 51), "#303030") // the top line stays 1 pixel
            compare(pixel(51, 60), "#303030")
            compare(pixel(88, 60), "#303030")
        }

        function test_recessedGeometry() {
            const rect = createTemporaryObject(recessedInRect, stage, { color: "#303030" })
            compare(pixel(49, 60), "#2b2b2b")
            compare(pixel(48, 60), "#ffffff")
            compare(pixel(90, 60), "#3e3e3e")
            compare(pixel(70, 70), "#3e3e3e")
            compare(pixel(70, 51), "#303030")

            rect.bevel.hide_left = true
            compare(pixel(90, 60), "#ffffff")
            compare(pixel(49, 60), "#2b2b2b")
            rect.bevel.hide_left = false
            rect.bevel.bevel_width = 3
            compare(pixel(70, 52), "#2b2b2b")
            compare(pixel(70, 53), "#303030")
            compare(pixel(70, 71), "#ffffff") // the bottom line stays 1 pixel
        }

        function test_backgroundFill() {
            const rect = createTemporaryObject(basicInRect, stage, { color: "#202020" })
            rect.bevel.bgvisible = true
            compare(pixel(70, 60), "#ffffff")
            compare(pixel(50, 60), "#2a2a2a") // the light line lies over the fill
        }
    }
}
