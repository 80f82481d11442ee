import QtQuick
import QtTest
import com.marrowlane.musical_ui

Item {
    id: stage
    width: 800
    height: 600

    ScoreView {
        id: view
        anchors.fill: parent
    }

    SignalSpy { id: pages; target: view; signalName: "pageChanged" }

    TestCase {
        name: "ScoreView"
        when: windowShown

        function init() {
            view.imageListModel = ["p0", "p1", "p2", "p3", "p4", "p5"]
            view.twoUpMode = false
            view.currentIndex = 0
            view.updateImages()
            findChild(view, "zoomSlider").value = 1.0
            pages.clear()
        }

        // The page point at the centre of the view, as fractions of the page's size.
        function pointAtCentre(flick, page) {
            const at = page.mapFromItem(flick, flick.width / 2, flick.height / 2)
            return Qt.point(at.x / page.width, at.y / page.height)
        }
        // How far that page point now is from the centre of the view, in pixels.
        function distanceFromCentre(flick, page, point) {
            const at = flick.mapFromItem(page, point.x * page.width, point.y * page.height)
            return Math.hypot(at.x - flick.width / 2, at.y - flick.height / 2)
        }

        function test_twoUpPairs_data() {
            return [
                { tag: "index 3", index: 3, left: 3, right: 4 },
                { tag: "index 2", index: 2, left: 1, right: 2 },
                { tag: "index 0", index: 0, left: -1, right: 0 },
            ]
        }
        function test_twoUpPairs(data) {
            mouseClick(findChild(view, "twoUpButton"))
            verify(view.twoUpMode)
            view.currentIndex = data.index
            compare(findChild(view, "leftPage").pageIndex, data.left)
            compare(findChild(view, "rightPage").pageIndex, data.right)
            compare(findChild(view, "leftPage").pageSource, data.left >= 0 ? "p" + data.left : "")
            compare(findChild(view, "rightPage").pageSource, "p" + data.right)
        }

        function test_singlePageShowsTheCurrentIndex() {
            view.currentIndex = 4
            compare(findChild(view, "leftPage").pageSource, "p4")
            verify(!findChild(view, "rightPage").visible)
            compare(findChild(view, "twoUpButton").text, "Double Page")
        }

        function test_pageTurnsAskForAPage() {
            view.currentIndex = 5
            mouseClick(findChild(view, "scoreNextButton"))
            view.currentIndex = 0
            mouseClick(findChild(view, "scorePreviousButton"))
            mouseClick(findChild(view, "twoUpButton"))
            compare(findChild(view, "twoUpButton").text, "Single Page")
            view.currentIndex = 1
            mouseClick(findChild(view, "scoreNextButton"))
            compare(pages.count, 3)
            compare(pages.signalArguments[0][0], 6)
            compare(pages.signalArguments[1][0], 1)
            compare(pages.signalArguments[2][0], 4)
            compare(view.currentIndex, 1)
        }

        function test_label() {
            compare(findChild(view, "pageLabel").text, "Page 1 of 6")
            view.imageListModel = []
            compare(findChild(view, "pageLabel").text, "No Score")
            mouseClick(findChild(view, "scoreNextButton"))
            compare(pages.count, 0)
        }

        // The hidden button's dialog shows the clamped page at once, without a page turn.
        function test_goToPage_data() {
            return [
                { tag: "0", entered: "0", page: 1 },
                { tag: "3", entered: "3", page: 3 },
                { tag: "999", entered: "999", page: 3 },
                { tag: "not a number", entered: "x", page: 2 },
            ]
        }
        function test_goToPage(data) {
            view.imageListModel = ["p0", "p1", "p2"]
            view.currentIndex = 1
            const button = findChild(view, "goToPageButton")
            compare(button.text, "Go to Page")
            verify(!button.visible)
            button.visible = true
            waitForRendering(view)
            mouseClick(button)
            const dialog = findChild(view, "goToPageDialog")
            verify(dialog && dialog.visible)
            compare(dialog.text, "Enter Page")
            dialog.value = data.entered
            mouseClick(findChild(dialog.contentItem, "okButton"))
            compare(view.currentIndex, data.page - 1)
            compare(findChild(view, "pageLabel").text, "Page " + data.page + " of 3")
            compare(pages.count, 0)
            tryVerify(() => findChild(view, "goToPageDialog") === null)
            button.visible = false
        }

        function test_zoomRange() {
            const slider = findChild(view, "zoomSlider")
            compare(slider.from, 1.0)
            compare(slider.to, 3.0)
            compare(slider.stepSize, 0.01)
            compare(slider.value, 1.0)
        }

        function test_zoomKeepsThePointAtTheCentre() {
            const slider = findChild(view, "zoomSlider")
            const flick = findChild(view, "scoreFlickable")
            const page = findChild(view, "leftPage")
            let point = pointAtCentre(flick, page)
            for (const zoom of [3.0, 1.5]) {
                slider.value = zoom
                verify(distanceFromCentre(flick, page, point) < 2,
                       "zoom " + zoom + ": " + distanceFromCentre(flick, page, point))
            }
            // A point away from the middle of the page, where the content is larger than the view.
            flick.contentY += 100
            point = pointAtCentre(flick, page)
            verify(point.y > 0.55)
            slider.value = 3.0
            verify(distanceFromCentre(flick, page, point) < 2, "back to 3: " + distanceFromCentre(flick, page, point))
        }
    }
}
