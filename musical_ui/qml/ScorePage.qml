import QtQuick

// One page slot of the score view: a new page loads into the hidden image and is swapped
// in once it is ready, so that turning a page does not flicker.
Item {
    id: slot

    property int pageIndex: -1
    property string pageSource: ""
    // Width over height of the page shown; a portrait page until one is loaded.
    readonly property real aspect: shown.status === Image.Ready && shown.implicitHeight > 0
                                   ? shown.implicitWidth / shown.implicitHeight : 0.77
    property bool firstShown: true
    readonly property Image shown: firstShown ? first : second
    readonly property Image hidden: firstShown ? second : first

    function swapWhenReady() {
        if (hidden.status === Image.Ready && hidden.source.toString() === pageSource)
            firstShown = !firstShown
    }

    onPageSourceChanged: {
        hidden.source = pageSource
        swapWhenReady()
    }

    Image {
        id: first
        objectName: "firstImage"
        anchors.fill: parent
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        cache: true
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
        cache: true
        smooth: true
        mipmap: true
        visible: !slot.firstShown && slot.pageSource !== ""
        onStatusChanged: slot.swapWhenReady()
    }
}
