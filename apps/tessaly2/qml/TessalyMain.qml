import QtQuick
import QtQuick.Controls.Basic
import com.marrowlane.vell_ui

ApplicationWindow {
    id: control
}
