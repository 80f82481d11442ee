import QtQuick
import com.marrowlane.vell_ui

// The soft shadow of a rectangular item, laid over the area it fills: horizontalOffset,
// verticalOffset, radius (the blur radius in pixels, as a blur effect takes it), color
// and cornerRadius. One drawn item (BoxShadowPatch).
BoxShadowPatch {}
