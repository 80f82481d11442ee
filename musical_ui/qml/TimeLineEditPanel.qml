import QtQuick
import com.marrowlane.vell_ui

// The frame of the timeline strip in the main window.
Item {
    id: panel

    property alias timelineControl: timeline

    implicitHeight: timeline.height
    clip: true

    TimeLine {
        id: timeline
        objectName: "timeline"
        width: panel.width
        height: 220

        BasicBevel {}
    }
}
