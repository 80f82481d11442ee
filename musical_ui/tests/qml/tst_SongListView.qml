import QtQuick
import QtTest
import com.marrowlane.musical_ui

Item {
    id: stage
    width: 400
    height: 300

    ListModel {
        id: songs
        ListElement { song_number: "1"; status: "plays"; song_name: "Overture" }
        ListElement { song_number: "2"; status: "continue"; song_name: "Two Voices" }
        ListElement { song_number: "10"; status: "x"; song_name: "Finale" }
        ListElement { song_number: "11"; song_name: "Unknown state" }
    }

    SongListView {
        id: view
        anchors.fill: parent
        model: songs
    }

    SignalSpy { id: clicks; target: view; signalName: "itemClicked" }
    SignalSpy { id: states; target: view; signalName: "attaccaStateChanged" }

    TestCase {
        name: "SongListView"
        when: windowShown

        function row(index) {
            return findChild(view, "songRow" + index)
        }

        function test_header() {
            compare(findChild(view, "numberHeader").text, "#")
            compare(findChild(view, "stateHeader").text, "State")
            compare(findChild(view, "nameHeader").text, "Song Name")
            compare(findChild(view, "songListHeader").height, 35)
            compare(row(0).height, 25)
        }

        function test_iconClickAsksForTheNextState() {
            view.currentIndex = 0
            states.clear()
            clicks.clear()
            const icon = findChild(row(1), "stateIcon")
            mouseClick(icon)
            compare(states.count, 1)
            compare(states.signalArguments[0][0], "2")
            compare(clicks.count, 0)
            compare(view.currentIndex, 0)
        }

        function test_rowClickMovesTheHighlight() {
            clicks.clear()
            mouseClick(findChild(row(2), "songName"))
            compare(clicks.count, 1)
            compare(clicks.signalArguments[0][0], 2)
            compare(view.currentIndex, 2)
        }

        function test_iconsFollowTheState_data() {
            return [
                { tag: "plays", row: 0, icon: "qrc:/images/check.svg", tip: "Play song when cued" },
                { tag: "continue", row: 1, icon: "qrc:/images/down.svg", tip: "Auto-play next song (attacca)" },
                { tag: "skip", row: 2, icon: "qrc:/images/x.svg", tip: "Skip song" },
                { tag: "unknown", row: 3, icon: "qrc:/images/check.svg", tip: "Play song when cued" },
            ]
        }
        function test_iconsFollowTheState(data) {
            const icon = findChild(row(data.row), "stateIcon")
            compare(icon.source.toString(), data.icon)
            compare(findChild(icon, "stateToolTip").text, data.tip)
        }
    }
}
