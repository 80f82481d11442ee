import QtQuick
import com.marrowlane.vell_ui

// The themed tool tip. Its users set text, delay, timeout and visible, as on a tool tip,
// and may place it by tipY over its control. A window holds seventy of them and shows one
// at a time: the tip itself is made the first time it is to show, and then kept. This
// item is only its holder: it has no size and draws nothing.
Item {
    id: holder

    property string text
    property int delay: 0
    property int timeout: -1
    // Where the tip's top is, in its control; by default just above it.
    property real tipY: NaN
    // The tip once made, and whether it is open now.
    property var shown: null
    readonly property bool opened: shown !== null && shown.opened
    readonly property real tipHeight: shown !== null ? shown.height : 0

    function make() {
        if (shown === null && visible)
            shown = OnDemandParts.toolTip.createObject(holder, { holder: holder, parent: holder.parent })
    }

    width: 0
    height: 0
    visible: false
    onVisibleChanged: make()
    Component.onCompleted: make()
}
