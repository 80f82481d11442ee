import QtQuick
import QtTest
import com.marrowlane.vell_ui

Item {
    id: stage
    width: 1000
    height: 800

    Item {
        id: fakeRoot
        width: 1000
        height: 800
    }

    TestCase {
        id: testCase
        name: "AboutWindow"
        when: windowShown

        property int acknowledgementRequests: 0

        Component {
            id: aboutComponent
            AboutWindow {
                rootWindow: fakeRoot
                version: "2.0.0"
                onAcknowledgementsClicked: testCase.acknowledgementRequests += 1
            }
        }

        function init() {
            acknowledgementRequests = 0
        }

        function popupOf(about) {
            for (let i = 0; i < about.data.length; ++i) {
                if (about.data[i].objectName === "aboutPopup")
                    return about.data[i]
            }
            return null
        }

        function test_openCentresOnTheRootWindow() {
            const about = createTemporaryObject(aboutComponent, stage)
            const popup = popupOf(about)
            findChild(popup.contentItem, "aboutContent").height = 300
            about.open()
            tryVerify(() => popup.opened)
            compare(popup.width, 525)
            compare(popup.height, 360)
            compare(popup.x, 237.5)
            compare(popup.y, 220)
            compare(findChild(popup.contentItem, "versionText").text, "Version 2.0.0")
            compare(about.copyRight, "© Marrow Lane Services. All rights reserved.")
            verify(!findChild(popup.contentItem, "licenseButton").enabled)
        }

        function test_closing_data() {
            return [
                { tag: "Escape", byKey: true },
                { tag: "Close button", byKey: false },
            ]
        }
        function test_closing(data) {
            const about = createTemporaryObject(aboutComponent, stage)
            const popup = popupOf(about)
            about.open()
            tryVerify(() => popup.opened)
            mouseClick(findChild(popup.contentItem, "acknowledgmentsButton"))
            compare(acknowledgementRequests, 1)
            verify(popup.visible)
            if (data.byKey)
                keyClick(Qt.Key_Escape)
            else
                mouseClick(findChild(popup.contentItem, "closeButton"))
            tryVerify(() => !popup.visible)
        }
    }
}
