import QtQuick
import QtQuick.Controls.Basic
import com.marrowlane.vell_ui

// The timeline strip: row titles and zoom buttons on the left, and a zoomable, scrolling
// content area with the bar and beat lines, the rows of the song's labels and events,
// the shaded audio regions, the selection band and the playhead. Positions are base units
// of 25 ticks; a base unit is viewScale pixels wide. Its controller reads the rows, sets
// the width and scale and scrolls it; the item controllers place their items in the rows.
Rectangle {
    id: timeline

    property int rowSize: 16
    property int rowSpacing: 10
    property real scaleDeltaHighRes: 1.0
    property real minScale: 0.15
    property real maxScale: 4.0
    property real viewScale: 1.0
    property real scrollDelta: 1.0
    property bool enableZoomAnimation: false
    property var keyMarkersBar: ({})
    property var tempoMarkersBar: ({})
    property var meterMarkersBar: ({})
    property var markersBar: ({})
    property var editsBar: ({})
    property var effectBar: ({})
    property int selectionStart: 0
    property int selectionEnd: 0
    property bool selecting: true
    property bool selectingStart: true
    property var playheadItem: playhead
    property var barsRegion: bars
    property int baseWidth: 0
    // A millionth of a unit absorbs the rounding of content x = base position × scale.
    property int viewStart: Math.floor(flickable.contentX / viewScale + 1e-6)
    property int viewEnd: Math.floor((flickable.contentX - paddingBeforeTimelineStart + flickable.width) / viewScale
                                     + 1e-6)
    property bool selectionActive: false
    property int paddingBeforeTimelineStart: 30

    // Scrolls so that base position val is the first one shown.
    signal setViewStart(int val)
    signal timelineScaleChanged(double val, bool initializing)
    // A click at base position pos.
    signal timelineClicked(int pos)

    // A pixel position in the content, in ticks.
    function calculateScaledPosition(position) {
        return position / viewScale * 25
    }
    function zoomin(delta, doAnimation) {
        enableZoomAnimation = doAnimation
        viewScale = viewScale + delta < maxScale ? viewScale + delta : maxScale
        enableZoomAnimation = false
    }
    function zoomout(delta, doAnimation) {
        enableZoomAnimation = doAnimation
        viewScale = viewScale - delta > minScale ? viewScale - delta : minScale
        enableZoomAnimation = false
    }
    function selectLargestWithSign(a, b) {
        return Math.abs(a) >= Math.abs(b) ? a : b
    }
    // The base position under a pixel of the content.
    function basePositionAt(pixel) {
        return Math.floor(pixel / viewScale)
    }

    onSetViewStart: (val) => flickable.contentX = val * viewScale
    onViewScaleChanged: timelineScaleChanged(viewScale, false)

    Behavior on viewScale {
        enabled: timeline.enableZoomAnimation
        NumberAnimation {
            duration: 250
            easing.type: Easing.InOutQuad
        }
    }

    color: theme.default_bg_color

    VellTheme { id: theme }

    Rectangle {
        id: scrollingArea
        objectName: "scrollingArea"
        anchors {
            left: titleColumn.right
            right: parent.right
            top: parent.top
            bottom: scrollBar.top
        }
        color: theme.light_background_color

        Rectangle {
            width: timeline.paddingBeforeTimelineStart
            height: parent.height
            color: "#2b2b2b"
        }

        Flickable {
            id: flickable
            objectName: "timelineFlickable"
            anchors.fill: parent
            interactive: false
            clip: true
            contentWidth: content.width
            contentHeight: height

            Rectangle {
                id: content
                objectName: "timelineContent"
                x: timeline.paddingBeforeTimelineStart
                width: timeline.baseWidth * timeline.viewScale
                height: flickable.height
                color: theme.light_background_color

                Rectangle {
                    objectName: "selectionBand"
                    z: 150000
                    x: timeline.selectionStart * timeline.viewScale
                    width: timeline.selectionEnd > timeline.selectionStart
                           ? (timeline.selectionEnd - timeline.selectionStart) * timeline.viewScale : 1
                    height: parent.height
                    color: "silver"
                    opacity: 0.10
                    visible: timeline.selectionActive
                }

                // Left clicks seek; left drags draw the selection band.
                MouseArea {
                    objectName: "selectionArea"

                    property bool wasDragged: false

                    anchors.fill: parent
                    acceptedButtons: Qt.LeftButton

                    onPressed: (mouse) => {
                        const p = timeline.basePositionAt(mouse.x)
                        timeline.selectionActive = !(timeline.selectionActive && p >= timeline.selectionStart
                                                     && p <= timeline.selectionEnd)
                        timeline.selecting = true
                        timeline.selectingStart = false
                        timeline.selectionStart = p
                        timeline.selectionEnd = p
                        wasDragged = false
                    }
                    onPositionChanged: (mouse) => {
                        if (!timeline.selecting)
                            return
                        const p = timeline.basePositionAt(mouse.x)
                        if (!timeline.selectingStart && p < timeline.selectionStart) {
                            timeline.selectingStart = true
                            timeline.selectionEnd = timeline.selectionStart
                            timeline.selectionStart = p
                        } else if (timeline.selectingStart && p > timeline.selectionEnd) {
                            timeline.selectingStart = false
                            timeline.selectionStart = timeline.selectionEnd
                            timeline.selectionEnd = p
                        } else if (timeline.selectingStart) {
                            timeline.selectionStart = p
                        } else {
                            timeline.selectionEnd = p
                        }
                        wasDragged = timeline.selectionEnd !== timeline.selectionStart
                    }
                    onReleased: (mouse) => {
                        timeline.selecting = false
                        timeline.selectingStart = true
                        if (!wasDragged) {
                            timeline.selectionActive = false
                            timeline.timelineClicked(timeline.basePositionAt(mouse.x))
                        }
                    }
                }

                // The boxes shade the parts of the strip where no audio plays; the bar and
                // beat lines are drawn over the visible part of the strip, in the lines area.
                Item {
                    id: bars
                    objectName: "barsRegion"

                    property int audioFadeRegionWidth: 0
                    property int audioFadeRegionPos: 0
                    property int audioInRegionWidth: 0
                    property int audioInRegionPos: 0
                    property int audioOutRegionWidth: 0
                    property int audioOutRegionPos: 0
                    property bool shiftRegion: true
                    property int doubleBarIndicatorWidth: 4
                    property color audioRegionColor: "#2b2b2b"
                    property color audioRegionColorFaded: Qt.rgba(audioRegionColor.r, audioRegionColor.g,
                                                                  audioRegionColor.b, 0.15)
                    readonly property alias audioFadeBoxControl: fadeBox
                    readonly property alias audioInBoxControl: inBox
                    readonly property alias audioutBoxControl: outBox

                    anchors.fill: parent

                    Rectangle {
                        id: outBox
                        objectName: "audioOutBox"
                        z: fadeBox.z - 1
                        x: bars.audioOutRegionPos * timeline.viewScale
                        width: bars.audioOutRegionWidth * timeline.viewScale
                        height: parent.height
                        color: bars.audioRegionColor
                    }
                    Rectangle {
                        id: inBox
                        objectName: "audioInBox"
                        z: fadeBox.z - 1
                        x: bars.audioInRegionPos * timeline.viewScale
                        width: bars.audioInRegionWidth * timeline.viewScale
                        height: parent.height
                        color: bars.audioRegionColor
                    }
                    // Below the lines, the other shaded boxes below it.
                    Rectangle {
                        id: fadeBox
                        objectName: "audioFadeBox"
                        z: -1
                        readonly property int shift: bars.shiftRegion ? bars.doubleBarIndicatorWidth : 0
                        x: bars.audioFadeRegionPos * timeline.viewScale + shift
                        width: bars.audioFadeRegionWidth * timeline.viewScale - shift
                        height: parent.height
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0.0; color: bars.audioRegionColor }
                            GradientStop { position: 1.0; color: bars.audioRegionColorFaded }
                        }
                    }
                    // Over the visible part of the content, whatever its width.
                    Item {
                        objectName: "barLinesArea"
                        x: flickable.contentX - timeline.paddingBeforeTimelineStart
                        width: flickable.width
                        height: parent.height
                    }
                }

                Column {
                    id: rows
                    y: 8
                    spacing: timeline.rowSpacing

                    Item { objectName: "barsBeatsRow"; width: content.width; height: timeline.rowSize }
                    Item { id: keyRow; objectName: "keyRow"; width: content.width; height: timeline.rowSize }
                    Item { id: tempoRow; objectName: "tempoRow"; width: content.width; height: timeline.rowSize }
                    Item { id: meterRow; objectName: "meterRow"; width: content.width; height: timeline.rowSize }
                    Item { id: markerRow; objectName: "markersRow"; width: content.width; height: timeline.rowSize }
                    Item { id: editRow; objectName: "editsRow"; width: content.width; height: timeline.rowSize }
                    Item { id: effectRow; objectName: "effectsRow"; width: content.width; height: timeline.rowSize }
                }

                Playhead {
                    id: playhead
                    objectName: "playhead"
                    viewScale: timeline.viewScale
                }
            }
        }

        // Over the whole strip: the wheel scrolls or, with Ctrl, zooms; the right button
        // pans. Left clicks pass to the content below.
        MouseArea {
            objectName: "panArea"

            property real pressX: 0
            property real pressContentX: 0

            anchors.fill: parent
            acceptedButtons: Qt.RightButton

            onPressed: (mouse) => {
                pressX = mouse.x
                pressContentX = flickable.contentX
            }
            onPositionChanged: (mouse) => {
                flickable.contentX = Math.min(Math.max(pressContentX - (mouse.x - pressX), 0),
                                              Math.max(flickable.contentWidth - flickable.width, 0))
            }
            onWheel: (wheel) => {
                if (wheel.modifiers & Qt.ControlModifier) {
                    if (wheel.angleDelta.y > 0)
                        timeline.zoomin(timeline.scaleDeltaHighRes / 12, false)
                    else
                        timeline.zoomout(timeline.scaleDeltaHighRes / 12, false)
                } else if (timeline.scrollDelta !== 0 && wheel.angleDelta.y !== 0) {
                    if (timeline.selectLargestWithSign(wheel.angleDelta.x, wheel.angleDelta.y) < 0)
                        flickable.contentX = Math.max(0, flickable.contentX - 25)
                    else
                        flickable.contentX = Math.max(0, Math.min(flickable.contentWidth - flickable.width,
                                                                  flickable.contentX + 25))
                }
            }
        }
    }

    // Casts a shadow from beyond the right edge onto the strip.
    Rectangle {
        id: rightEdge
        x: parent.width
        width: 50
        height: parent.height
        color: theme.default_bg_color
    }
    BoxShadow {
        x: rightEdge.x
        y: rightEdge.y
        width: rightEdge.width
        height: rightEdge.height
        horizontalOffset: -4
        radius: 18
        color: "#A0000000"
    }

    BoxShadow {
        x: titleColumn.x
        y: titleColumn.y
        width: titleColumn.width
        height: titleColumn.height
        horizontalOffset: 4
        radius: 18
        color: "#A0000000"
    }
    Rectangle {
        id: titleColumn
        width: 90
        height: parent.height
        color: theme.default_bg_color

        Column {
            anchors.fill: parent
            anchors.margins: 8
            spacing: timeline.rowSpacing

            Repeater {
                model: ["Bars:Beats", "Key", "Tempo", "Meter", "Markers", "Events", "Effects"]

                Text {
                    width: parent.width
                    height: timeline.rowSize
                    text: modelData
                    color: theme.light_text_color
                    font: theme.default_font
                    horizontalAlignment: Text.AlignRight
                    verticalAlignment: Text.AlignVCenter
                }
            }
            Row {
                anchors.right: parent.right
                spacing: 5

                FlatButton {
                    objectName: "zoomOutButton"
                    text: "-"
                    toolTip.text: "Zoom out timeline"
                    onReleased: timeline.zoomout(0.6, true)
                }
                FlatButton {
                    objectName: "zoomInButton"
                    text: "+"
                    toolTip.text: "Zoom in timeline"
                    onReleased: timeline.zoomin(0.6, true)
                }
            }
        }
    }

    CustomScrollBar {
        id: scrollBar
        objectName: "timelineScrollBar"
        anchors {
            left: titleColumn.right
            right: parent.right
            bottom: parent.bottom
        }
        height: 20
        orientation: Qt.Horizontal
        active: hovered || pressed
        size: flickable.contentWidth > 0 ? flickable.width / flickable.contentWidth : 1
        position: flickable.contentWidth > 0 ? flickable.contentX / flickable.contentWidth : 0
        // Only a change of the bar's own, not the rounding of its binding.
        onPositionChanged: {
            const x = position * flickable.contentWidth
            if (!flickable.moving && Math.abs(x - flickable.contentX) > 0.5)
                flickable.contentX = x
        }
    }

    Component.onCompleted: {
        keyMarkersBar = keyRow
        tempoMarkersBar = tempoRow
        meterMarkersBar = meterRow
        markersBar = markerRow
        editsBar = editRow
        effectBar = effectRow
    }
}
