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

        // The popup is made at the first opening.
        function openedPopupOf(about) {
            verify(!findChild(about, "aboutPopup"))
            about.open()
            const popup = findChild(about, "aboutPopup")
            tryVerify(() => popup.opened)
            return popup
        }

        function test_openCentresOnTheRootWindow() {
            const about = createTemporaryObject(aboutComponent, stage)
            const popup = openedPopupOf(about)
            findChild(popup.contentItem, "aboutContent").height = 300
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
            const popup = openedPopupOf(about)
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
