import QtQuick
import QtQuick.Controls.Basic
import com.marrowlane.vell_ui

// The themed tool tip. Its users set text, delay and visible. Its box and text are made
// while it shows.
ToolTip {
    id: control

    background: null
    contentItem: Loader {
        readonly property string tipText: control.text
        readonly property real leftReach: control.leftPadding
        readonly property real topReach: control.topPadding
        readonly property real rightReach: control.rightPadding
        readonly property real bottomReach: control.bottomPadding

        active: control.visible
        sourceComponent: OnDemandParts.toolTipContent
    }
}
