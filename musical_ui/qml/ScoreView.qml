import QtQuick
import QtQuick.Controls.Basic
import com.marrowlane.vell_ui

// The score pages of the show, one at a time or two side by side, with page turning and
// zoom. The page shown is set by the player's position; turning a page only asks for it.
Rectangle {
    id: root

    property var imageListModel: []
    property int currentIndex: 0
    property bool twoUpMode: false
    // Why the score file gave no page; shown under "No Score".
    property string damage: ""
    readonly property int count: imageListModel ? imageListModel.length : 0
    // Two-up pairs an odd index with the following even one: page 1 alone on the right,
    // then pages 2 and 3, and so on.
    readonly property int leftPageIndex: twoUpMode ? (currentIndex % 2 === 0 ? currentIndex - 1 : currentIndex)
                                                   : currentIndex
    readonly property int rightPageIndex: twoUpMode ? (currentIndex % 2 === 1 ? currentIndex + 1 : currentIndex) : -1
    // Follows the zoom slider; only the flickable's zoomTo sets it, keeping the centre.
    property real zoom: 1.0
    property int revision: 0

    signal pageChanged(int value)

    function updateImages() {
        revision = revision + 1
    }
    function sourceAt(index, revisionSeen) {
        return revisionSeen >= 0 && index >= 0 && index < count ? imageListModel[index] : ""
    }
    function step() {
        return twoUpMode ? 2 : 1
    }
    function previousPage() {
        if (count === 0)
            return
        pageChanged(Math.max(0, currentIndex - step()) + 1)
    }
    function nextPage() {
        if (count === 0)
            return
        pageChanged(Math.min(count - 1, currentIndex + step()) + 1)
    }
    // Unlike a page turn, this shows the page at once, without asking the player to move.
    function goToPage(text) {
        const page = parseInt(text, 10)
        if (count === 0 || isNaN(page))
            return
        currentIndex = Math.max(1, Math.min(count, page)) - 1
    }
    function openGoToPage() {
        const dialog = goToPageDialog.createObject(root)
        dialog.visible = true
        dialog.requestActivate()
    }

    color: theme.default_bg_color

    // The pages and their controls are made when the view first shows: most sessions never
    // open the score, and its pages are large images.
    onVisibleChanged: if (visible) content.active = true
    Component.onCompleted: if (visible) content.active = true

    VellTheme { id: theme }

    // Made at each opening. Every way of closing it hides it first, and then it goes; the
    // answer is read before that, while it is still there.
    Component {
        id: goToPageDialog

        FlatInputWindow {
            objectName: "goToPageDialog"
            title: "Go to Page"
            text: "Enter Page"
            onAccepted: root.goToPage(value)
            onVisibleChanged: if (!visible) destroy()
        }
    }

    Loader {
        id: content
        anchors.fill: parent
        active: false
        sourceComponent: Item {
            Flickable {
                id: flick
                objectName: "scoreFlickable"

                // The pages at zoom 1 fill the height, or the width when a pair is too wide. The
                // sizes are worked out here rather than read from the row, which lays itself out
                // only before the next frame.
                readonly property real pagesAspect: leftPage.shownAspect + rightPage.shownAspect
                readonly property real pageHeight: (pagesAspect > 0 ? Math.min(height, width / pagesAspect) : height) * root.zoom
                readonly property real pagesWidth: pageHeight * pagesAspect
                // What a page is decoded to fit: the view at the zoom rounded up to a whole
                // number, in steps of 256, so that neither a zoom nor a resize decodes the pages
                // again at every step, and a page of any size costs what the view shows.
                readonly property size decodeSize: Qt.size(Math.max(1, Math.ceil(width * Math.ceil(root.zoom) / 256)) * 256,
                                                           Math.max(1, Math.ceil(height * Math.ceil(root.zoom) / 256)) * 256)

                // The page point at the centre of the view stays there: its place is worked out
                // from the content size at the new zoom, and only then kept inside the content.
                function zoomTo(newZoom) {
                    const ratio = newZoom / root.zoom
                    const centreX = (contentX + width / 2 - pages.x) * ratio
                    const centreY = (contentY + height / 2 - pages.y) * ratio
                    const newContentWidth = Math.max(width, pagesWidth * ratio)
                    const newContentHeight = Math.max(height, pageHeight * ratio)
                    const newPagesX = (newContentWidth - pagesWidth * ratio) / 2
                    const newPagesY = (newContentHeight - pageHeight * ratio) / 2
                    root.zoom = newZoom
                    contentX = Math.min(newContentWidth - width, Math.max(0, newPagesX + centreX - width / 2))
                    contentY = Math.min(newContentHeight - height, Math.max(0, newPagesY + centreY - height / 2))
                }

                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: controls.top
                clip: true
                // Only the pages scroll, not the blank around them.
                contentWidth: Math.max(width, pagesWidth)
                contentHeight: Math.max(height, pageHeight)
                boundsBehavior: Flickable.StopAtBounds

                Row {
                    id: pages
                    x: (flick.contentWidth - flick.pagesWidth) / 2
                    y: (flick.contentHeight - flick.pageHeight) / 2

                    ScorePage {
                        id: leftPage
                        objectName: "leftPage"
                        readonly property real shownAspect: visible ? aspect : 0
                        pageIndex: root.leftPageIndex
                        pageSource: root.sourceAt(pageIndex, root.revision)
                        decodeSize: flick.decodeSize
                        visible: root.twoUpMode || pageSource !== ""
                        height: flick.pageHeight
                        width: height * aspect
                    }
                    ScorePage {
                        id: rightPage
                        objectName: "rightPage"
                        readonly property real shownAspect: visible ? aspect : 0
                        pageIndex: root.rightPageIndex
                        pageSource: root.sourceAt(pageIndex, root.revision)
                        decodeSize: flick.decodeSize
                        visible: root.twoUpMode
                        height: flick.pageHeight
                        width: height * aspect
                    }
                }
            }

            Connections {
                target: zoomSlider
                function onValueChanged() {
                    flick.zoomTo(zoomSlider.value)
                }
            }

            Row {
                id: controls
                anchors.bottom: parent.bottom
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottomMargin: 5
                height: 35
                spacing: 10

                FlatButton {
                    objectName: "scorePreviousButton"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Previous"
                    enabled: root.count > 0
                    onClicked: root.previousPage()
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter

                    Text {
                        objectName: "pageLabel"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: root.count > 0 ? "Page " + (root.currentIndex + 1) + " of " + root.count : "No Score"
                        color: theme.default_text_color
                        font: theme.default_font
                    }
                    Text {
                        objectName: "damageLabel"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(implicitWidth, root.width / 2)
                        text: root.damage
                        visible: root.count === 0 && text !== ""
                        color: theme.default_text_color
                        font: theme.small_font
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
                FlatButton {
                    objectName: "scoreNextButton"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Next"
                    enabled: root.count > 0
                    onClicked: root.nextPage()
                }
                FlatButton {
                    objectName: "twoUpButton"
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: root.count > 0
                    text: root.twoUpMode ? "Single Page" : "Double Page"
                    onClicked: {
                        root.twoUpMode = !root.twoUpMode
                        root.updateImages()
                    }
                }
                FlatButton {
                    objectName: "goToPageButton"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: false
                    enabled: root.count > 0
                    text: "Go to Page"
                    onClicked: root.openGoToPage()
                }
                Slider {
                    id: zoomSlider
                    objectName: "zoomSlider"
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: root.count > 0
                    from: 1.0
                    to: 3.0
                    stepSize: 0.01
                    value: 1.0
                }
            }
        }
    }
}
