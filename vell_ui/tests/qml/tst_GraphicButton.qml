import QtQuick
import QtTest
import com.marrowlane.vell_ui

Item {
    id: stage
    width: 200
    height: 200

    TestCase {
        name: "GraphicButton"
        when: windowShown

        // GraphicButton reads the theme of the file that places it.
        VellTheme { id: theme }

        Component {
            id: buttonComponent
            GraphicButton { text: "Vamp" }
        }

        SignalSpy {
            id: clickedSpy
            signalName: "clicked"
        }

        function test_height_data() {
            return [
                { tag: "no image", props: {}, height: 18 },
                { tag: "image", props: { imageSource: "qrc:/images/arrow_drop_down.svg" }, height: 42 },
                { tag: "image hidden", props: { imageSource: "qrc:/images/arrow_drop_down.svg", showImage: false },
                  height: 18 },
            ]
        }

        function test_height(data) {
            const button = createTemporaryObject(buttonComponent, stage, data.props)
            compare(button.width, 64)
            compare(button.height, data.height)
        }

        function test_clickAndDisabledBackground() {
            const button = createTemporaryObject(buttonComponent, stage)
            clickedSpy.target = button
            clickedSpy.clear()
            mouseClick(button)
            compare(clickedSpy.count, 1)
            keyClick(Qt.Key_Tab) // the inner button takes focus by Tab only
            keyClick(Qt.Key_Return)
            compare(clickedSpy.count, 2)
            button.enabled = false
            mouseClick(button)
            compare(clickedSpy.count, 2)
            const image = grabImage(button)
            compare(image.pixel(32, 9).toString(), "#2b2b2b")
        }
    }
}
