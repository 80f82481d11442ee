import QtQuick
import com.marrowlane.vell_ui

// Recessed edge for the rectangle it is placed in: dark left and top, light right and
// bottom. Three lines lie just outside the area, so a clipping parent shows only the
// inner top line. Each hide_ flag hides the line that stands where BasicBevel's
// line of that name would be.
BevelLines {
    raised: false
    bevel_dark_color: Qt.lighter(parent.color, 0.9)
    bevel_light_color: Qt.lighter(parent.color, 1.3)
}
