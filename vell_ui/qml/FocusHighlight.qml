import QtQuick
import com.marrowlane.vell_ui

// A translucent blue wash over the control that has the keyboard focus, filling the item
// it is placed in. The user binds visible to the control's activeFocus. The wash is made
// while it shows.
Loader {
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    active: visible
    sourceComponent: OnDemandParts.focusWash
}
