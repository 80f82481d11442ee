import QtQuick
import com.marrowlane.vell_ui

// A labelled mark on the timeline strip: a marker of the change log (editable), or a key,
// tempo or meter of the song (not editable). Where its label would crowd the next one,
// only a diamond shows, with the label as its tool tip.
Item {
    id: marker

    property real viewScale: 1.0
    property int basePosition: 0
    property string labelText: "Label"
    property bool visibleLabel: true
    property int diamondSize: 8
    property int diamondHeight: 4
    property color textColorDefault: "white"
    property color textColorHover: "white"
    property color backgroundColorDefault: "#404040"
    property color backgroundColorHover: "white"
    property bool editable: false
    property bool selected: false
    property bool doHighlight: true

    signal clicked()
    signal doubleClicked()
    signal dragged(int start, int end)

    function reportDrag() {
        marker.dragged(marker.x / marker.viewScale, (marker.x + marker.width) / marker.viewScale)
    }

    x: viewScale * basePosition
    z: 16000
    width: label.implicitWidth + 5
    height: visibleLabel ? 20 : diamondHeight

    Text {
        id: label
        objectName: "markerLabel"
        y: -2
        height: parent.height
        text: marker.labelText + " "
        font.pixelSize: 10
        verticalAlignment: Text.AlignVCenter
        color: labelArea.containsMouse && marker.doHighlight && marker.editable ? marker.textColorHover
                                                                              : marker.textColorDefault
        visible: marker.visibleLabel

        Rectangle {
            objectName: "labelOutline"
            anchors.fill: parent
            color: "transparent"
            radius: 3
            opacity: 0.7
            border.color: labelArea.containsMouse && marker.editable && !marker.selected ? "gray" : "white"
            visible: (marker.selected && marker.visibleLabel) || (labelArea.containsMouse && marker.editable)
        }
        MouseArea {
            id: labelArea
            objectName: "labelArea"

            property bool wasDragged: false

            anchors.fill: parent
            hoverEnabled: true
            cursorShape: marker.editable ? Qt.PointingHandCursor : Qt.ArrowCursor
            preventStealing: true
            drag.target: marker.editable ? marker : null
            drag.axis: Drag.XAxis
            drag.smoothed: false

            onPressed: wasDragged = false
            onPositionChanged: if (drag.active) wasDragged = true
            onReleased: if (wasDragged && marker.editable) marker.reportDrag()
            onClicked: if (marker.editable) marker.clicked()
            onDoubleClicked: marker.doubleClicked()
        }
    }

    Rectangle {
        id: diamond
        objectName: "diamond"
        x: -marker.diamondSize / 2
        y: label.height / 2 + marker.diamondHeight / 2
        width: marker.diamondSize
        height: marker.diamondSize
        rotation: 45
        border.color: "#515151"
        color: diamondArea.containsMouse && marker.doHighlight && marker.editable ? marker.backgroundColorHover
                                                                                : marker.backgroundColorDefault
        visible: !marker.visibleLabel

        Rectangle {
            anchors.fill: parent
            color: "transparent"
            border.color: "white"
            radius: 1
            opacity: 0.7
            visible: marker.selected
        }
        MouseArea {
            id: diamondArea
            objectName: "diamondArea"

            property bool wasDragged: false

            anchors.fill: parent
            hoverEnabled: true
            cursorShape: marker.editable ? Qt.PointingHandCursor : Qt.ArrowCursor
            preventStealing: true
            drag.target: marker.editable ? marker : null
            drag.axis: Drag.XAxis
            drag.smoothed: false

            onPressed: wasDragged = false
            onPositionChanged: if (drag.active) wasDragged = true
            onReleased: if (wasDragged && marker.editable) marker.reportDrag()
            onClicked: if (marker.editable) marker.clicked()
        }
    }

    VellToolTip {
        objectName: "markerToolTip"
        text: marker.labelText
        tipY: -tipHeight * 1.1
        visible: diamondArea.containsMouse
    }
}
