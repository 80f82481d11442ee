import QtQuick
import com.marrowlane.vell_ui

// Placeholder of the timeline panel under its final name: the selection, scale, playhead
// and position formulas that the main window reads. Positions are in base units of 25 ticks.
Item {
    id: panel

    property alias timelineControl: timeline

    implicitHeight: timeline.height

    VellTheme { id: theme }

    Rectangle {
        id: timeline
        objectName: "timeline"

        property bool selectionActive: false
        property int selectionStart: 0
        property int selectionEnd: 0
        property real viewScale: 1.0
        property real minScale: 0.15
        property real maxScale: 4.0
        property var playheadItem: playhead

        // A pixel position in the content, in ticks.
        function calculateScaledPosition(position) {
            return position / viewScale * 25
        }
        function zoomin(delta, doAnimation) {
            viewScale = viewScale + delta < maxScale ? viewScale + delta : maxScale
        }
        function zoomout(delta, doAnimation) {
            viewScale = viewScale - delta > minScale ? viewScale - delta : minScale
        }

        width: panel.width
        height: 220
        clip: true
        color: theme.light_background_color

        BasicBevel {}

        Item {
            id: playhead
            objectName: "playhead"
            height: parent.height
        }
    }
}
