import QtQuick
import com.marrowlane.vell_ui

// Placeholder of the score page view under its final name: the model, page and layout
// properties, the refresh function and the page signal that its controller uses.
Rectangle {
    property var imageListModel: []
    property int currentIndex: 0
    property bool twoUpMode: false

    signal pageChanged(int value)

    function updateImages() {
    }

    color: theme.default_bg_color

    VellTheme { id: theme }
}
