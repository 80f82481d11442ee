import QtQuick

// One page slot of the score view: a new page loads into the hidden image and is swapped
// in once it is ready, so that turning a page does not flicker. Only the page shown stays
// decoded: the one it replaced is let go, and nothing is cached beyond the images. A page
// is decoded to fit decodeSize, never larger; a new decodeSize loads the page afresh at
// that size in the same way.
Item {
    id: slot

    property int pageIndex: -1
    property string pageSource: ""
    property size decodeSize: Qt.size(256, 256)
    // Width over height of the page shown; a portrait page until one is loaded.
    readonly property real aspect: shown.status === Image.Ready && shown.implicitHeight > 0
                                   ? shown.implicitWidth / shown.implicitHeight : 0.77
    property bool firstShown: true
    readonly property Image shown: firstShown ? first : second
    readonly property Image hidden: firstShown ? second : first

    // A page that cannot be decoded is swapped in as well: it shows blank, never the page
    // before it.
    function swapWhenReady() {
        if ((hidden.status === Image.Ready || hidden.status === Image.Error) && hidden.source.toString() === pageSource) {
            firstShown = !firstShown
            hidden.source = ""
        }
    }

    function load() {
        hidden.sourceSize = decodeSize
        hidden.source = pageSource
        if (pageSource === "")
            shown.source = ""
        swapWhenReady()
    }

    onPageSourceChanged: load()
    onDecodeSizeChanged: if (pageSource !== "") load()

    Image {
        id: first
        objectName: "firstImage"
        anchors.fill: parent
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        cache: false
        smooth: true
        mipmap: true
        visible: slot.firstShown && slot.pageSource !== ""
        onStatusChanged: slot.swapWhenReady()
    }
    Image {
        id: second
        objectName: "secondImage"
        anchors.fill: parent
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        cache: false
        smooth: true
        mipmap: true
        visible: !slot.firstShown && slot.pageSource !== ""
        onStatusChanged: slot.swapWhenReady()
    }
}
