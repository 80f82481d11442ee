import QtQuick
import QtTest
import com.marrowlane.vell_ui

Item {
    id: stage
    width: 200
    height: 200

    TestCase {
        name: "Bevels"
        when: windowShown

        Component {
            id: basicInRect
            Rectangle {
                property alias bevel: bevel
                width: 40
                height: 20
                BasicBevel { id: bevel }
            }
        }
        Component {
            id: recessedInRect
            Rectangle {
                property alias bevel: bevel
                width: 40
                height: 20
                RecessedBevel { id: bevel }
            }
        }
        Component {
            id: customInRect
            Rectangle {
                property alias bevel: bevel
                width: 40
                height: 20
                CustomBevel { id: bevel }
            }
        }

        function line(bevel, name) {
            return findChild(bevel, name)
        }

        function visibleLines(bevel) {
            return ["leftLine", "topLine", "rightLine", "bottomLine"].filter(name => line(bevel, name).visible)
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
                for (const name of ["rightLine", "bottomLine", "leftLine", "topLine"]) {
                    const raisedDark = name === "rightLine" || name === "bottomLine"
                    const dark = component === recessedInRect ? !raisedDark : raisedDark
                    compare(line(rect.bevel, name).color.toString(), dark ? data.dark : data.light, name)
                }
            }
        }

        function test_coloursFollowTheRectangle() {
            const rect = createTemporaryObject(basicInRect, stage, { color: "#202020" })
            rect.color = "#303030"
            compare(rect.bevel.bevel_dark_color.toString(), "#2b2b2b")
            compare(line(rect.bevel, "topLine").color.toString(), "#3e3e3e")
        }

        function test_basicGeometry() {
            const rect = createTemporaryObject(basicInRect, stage)
            compare(visibleLines(rect.bevel).length, 4)
            const bottom = line(rect.bevel, "bottomLine")
            compare(bottom.y, rect.height) // outside the area
            compare(line(rect.bevel, "rightLine").x, rect.width - 1)

            rect.bevel.hide_bottom = true
            compare(visibleLines(rect.bevel), ["leftLine", "topLine", "rightLine"])

            rect.bevel.hide_bottom = false
            rect.bevel.bevel_width = 3
            compare(bottom.height, 3)
            compare(line(rect.bevel, "topLine").height, 1)
            compare(line(rect.bevel, "leftLine").width, 1)
            compare(line(rect.bevel, "rightLine").width, 1)
        }

        function test_recessedGeometry() {
            const rect = createTemporaryObject(recessedInRect, stage)
            compare(line(rect.bevel, "leftLine").x, -1)
            compare(line(rect.bevel, "rightLine").x, rect.width)
            compare(line(rect.bevel, "bottomLine").y, rect.height)
            compare(line(rect.bevel, "topLine").y, 0)

            rect.bevel.hide_left = true
            compare(visibleLines(rect.bevel), ["leftLine", "topLine", "bottomLine"])
            rect.bevel.hide_left = false
            rect.bevel.bevel_width = 3
            compare(line(rect.bevel, "topLine").height, 3)
            compare(line(rect.bevel, "bottomLine").height, 1)
            compare(line(rect.bevel, "leftLine").width, 1)
        }

        function test_backgroundFill() {
            const rect = createTemporaryObject(basicInRect, stage, { color: "#202020" })
            rect.bevel.bgvisible = true
            const image = grabImage(rect)
            compare(image.pixel(20, 10).toString(), "#ffffff")
            compare(image.pixel(0, 10).toString(), "#2a2a2a") // the light line lies over the fill
        }
    }
}
