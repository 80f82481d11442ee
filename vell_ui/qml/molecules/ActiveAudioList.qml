pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import com.marrowlane.vell_ui

// The sounds that play or are kept, one ActiveAudioDelegate each. The rows' play and stop
// requests go to the model's playTrack and stopTrack; a jump that a row asks for leaves
// the list as setPosition, for the host to carry out.
Item {
    id: list

    property alias model: view.model
    property Item background: backgroundRect
    property Component delegate: defaultDelegate
    property VellTheme theme: ownTheme

    signal setPosition(int playerId, real position)

    width: 200
    height: 300

    VellTheme { id: ownTheme }

    Component {
        id: defaultDelegate

        ActiveAudioDelegate {
            width: view.width - (scrollBar.visible ? scrollBar.width : 0)
            height: 40
            theme: list.theme

            onPlayTrack: (playerId) => view.model.playTrack(playerId)
            onStopTrack: (playerId, isUrgent) => view.model.stopTrack(playerId, isUrgent)
            onSetPosition: (playerId, position) => list.setPosition(playerId, position)
        }
    }

    Rectangle {
        id: backgroundRect
        anchors.fill: parent
        color: list.theme.default_bg_color
    }

    Column {
        anchors.fill: parent

        ListView {
            id: view
            objectName: "audioListView"
            width: parent.width
            height: parent.height
            spacing: 5
            clip: true
            delegate: list.delegate
            ScrollBar.vertical: CustomScrollBar { id: scrollBar }
        }
    }
}
