import QtQuick
import com.marrowlane.vell_ui

// A translucent blue wash over the control that has the keyboard focus. The user
// fills the control with it and binds visible to the control's activeFocus. The wash is
// made while it shows.
Loader {
    active: visible
    sourceComponent: OnDemandParts.focusWash
}
