pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Window

// The sound sources on the left, a show's sound-effect instances on the right: the
// operator listens to instances and asks the host to create, edit or delete one. The
// window keeps only its selections and the instances it started; every request leaves
// it as a signal, and the host reports the end of a sound with sfxFinished.
Window {
    id: window

    property alias availableSoundEffectsModel: sourceList.model
    property alias soundEffectInstancesModel: instanceList.model
    property string selectedSfxEffectId: ""
    property string selectedSfxInstanceEventId: ""
    // Event ids started here and not yet stopped or finished, in starting order.
    property var playing: []

    signal playSfx(string eventId)
    signal stopSfx(string eventId)
    signal addSoundEffectInstanceClicked(string effectId)
    signal editSoundEffectInstanceClicked(string eventId)
    signal deleteSoundEffectInstanceClicked(string eventId)
    signal soundEffectSelected(var index)
    signal playStateUpdated()
    signal sfxFinished(string eventId)
    signal requestClose()
    // For the host; the window neither emits nor handles these two.
    signal resetSfxButton(string eventId)
    signal playStateUpdatedExternally(string eventId)

    function playingContains(eventId) {
        return playing.indexOf(eventId) !== -1
    }

    // A new array each time, so that everything bound to playing follows.
    function addToPlaying(eventId) {
        playing = playing.concat([eventId])
        playStateUpdated()
    }

    function removeFromPlaying(eventId) {
        playing = playing.filter((id) => id !== eventId)
        playStateUpdated()
    }

    function enableModificationButtons() {
        return selectedSfxInstanceEventId !== "" && playing.length === 0
    }

    function enableCreationButton() {
        return playing.length === 0 && sourceList.count > 0
    }

    function requestCreate() {
        addSoundEffectInstanceClicked(selectedSfxEffectId)
        playStateUpdated()
    }

    function requestEdit() {
        stopSfx(selectedSfxInstanceEventId)
        editSoundEffectInstanceClicked(selectedSfxInstanceEventId)
        playStateUpdated()
    }

    function requestDelete() {
        stopSfx(selectedSfxInstanceEventId)
        deleteSoundEffectInstanceClicked(selectedSfxInstanceEventId)
        selectedSfxInstanceEventId = ""
        playStateUpdated()
    }

    function togglePlaying(eventId) {
        if (playingContains(eventId)) {
            stopSfx(eventId)
            removeFromPlaying(eventId)
        } else {
            playSfx(eventId)
            addToPlaying(eventId)
        }
    }

    visible: true
    width: 800
    height: 600
    minimumWidth: 640
    minimumHeight: 480
    title: "SFX Manager"
    color: theme.dark_background_color

    onSfxFinished: (eventId) => removeFromPlaying(eventId)
    onClosing: requestClose()

    VellTheme { id: theme }

    // Escape and Return that no item took close the window, whatever has the focus.
    Item {
        id: content
        anchors.fill: parent
        focus: true

        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Escape || event.key === Qt.Key_Return) {
                event.accepted = true
                window.close()
            }
        }

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 15
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 10

                ColumnLayout {
                    Layout.preferredWidth: window.width * 0.4
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.alignment: Qt.AlignLeft
                    spacing: 10

                    Text {
                        Layout.fillWidth: true
                        text: qsTr("SFX Source Files")
                        font.pixelSize: 16
                        color: theme.light_text_color
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        color: theme.default_bg_color

                        BasicBevel {}

                        ListView {
                            id: sourceList
                            objectName: "sourceList"
                            anchors.fill: parent
                            clip: true
                            boundsBehavior: Flickable.StopAtBounds
                            activeFocusOnTab: true
                            ScrollBar.vertical: CustomScrollBar { id: sourceScrollBar }

                            // With no current row left (the list became empty) nothing changes.
                            onCurrentIndexChanged: {
                                if (currentIndex < 0 || !currentItem)
                                    return
                                window.selectedSfxEffectId = currentItem.sfxid
                                window.soundEffectSelected(currentIndex)
                                window.selectedSfxInstanceEventId = ""
                                sourceList.forceActiveFocus()
                            }

                            Keys.onTabPressed: instanceList.forceActiveFocus(Qt.TabFocusReason)
                            Keys.onBacktabPressed: closeButton.forceActiveFocus(Qt.BacktabFocusReason)
                            // Sent without the Create button's conditions, even with an empty id.
                            Keys.onSpacePressed: window.requestCreate()

                            delegate: Rectangle {
                                id: sourceRow

                                required property int index
                                required property string sfxid
                                required property string displayname

                                width: sourceList.width - sourceScrollBar.width
                                height: 40
                                color: ListView.isCurrentItem ? Qt.lighter(theme.default_bg_color, 1.3)
                                                              : theme.default_bg_color

                                FocusHighlight {
                                    visible: sourceRow.ListView.isCurrentItem && sourceList.activeFocus
                                }
                                Text {
                                    id: sourceText
                                    x: 10
                                    width: sourceRow.width - 10
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: sourceRow.displayname
                                    color: "white"
                                    font: theme.default_font
                                    elide: Text.ElideRight

                                    HoverHandler { id: sourceHover }
                                    ToolTip.visible: sourceHover.hovered && sourceText.truncated
                                    ToolTip.text: sourceRow.displayname
                                    ToolTip.delay: 1000
                                    ToolTip.timeout: 5000
                                }
                                MouseArea {
                                    anchors.fill: parent
                                    onClicked: {
                                        sourceList.currentIndex = sourceRow.index
                                        sourceList.forceActiveFocus(Qt.MouseFocusReason)
                                    }
                                    onDoubleClicked: window.requestCreate()
                                }
                            }
                        }
                        Rectangle {
                            objectName: "sourceFocusFrame"
                            anchors.fill: sourceList
                            color: "transparent"
                            border.width: 2
                            border.color: theme.default_selected_color_intense
                            opacity: 0.7
                            visible: sourceList.activeFocus
                        }
                    }
                }

                ColumnLayout {
                    id: instanceColumn
                    Layout.preferredWidth: window.width * 0.6
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.alignment: Qt.AlignLeft
                    spacing: 10

                    Text {
                        Layout.fillWidth: true
                        text: qsTr("Instances")
                        font.pixelSize: 16
                        color: theme.light_text_color
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        color: theme.default_bg_color

                        BasicBevel {}

                        ListView {
                            id: instanceList
                            objectName: "instanceList"
                            anchors.fill: parent
                            clip: true
                            boundsBehavior: Flickable.StopAtBounds
                            activeFocusOnTab: true
                            ScrollBar.vertical: CustomScrollBar { id: instanceScrollBar }

                            onCurrentIndexChanged: {
                                window.selectedSfxInstanceEventId = currentItem ? currentItem.eventId : ""
                                window.playStateUpdated()
                            }

                            // Sent without the Edit button's conditions, even with an empty id.
                            Keys.onSpacePressed: window.requestEdit()

                            delegate: Rectangle {
                                id: instanceRow

                                required property int index
                                required property string eventId
                                required property string summary
                                required property bool isReady

                                width: instanceList.width - instanceScrollBar.width
                                height: 40
                                color: ListView.isCurrentItem ? Qt.lighter(theme.default_bg_color, 1.3)
                                                              : theme.default_bg_color

                                FocusHighlight {
                                    visible: instanceRow.ListView.isCurrentItem && instanceList.activeFocus
                                }
                                RowLayout {
                                    anchors.fill: parent
                                    anchors.margins: 5
                                    spacing: 5

                                    Text {
                                        text: instanceRow.eventId
                                        color: "gray"
                                        font.pixelSize: 12
                                    }
                                    Text {
                                        id: summaryText
                                        Layout.fillWidth: true
                                        text: instanceRow.summary
                                        color: "white"
                                        font: theme.default_font
                                        verticalAlignment: Text.AlignVCenter
                                        elide: Text.ElideRight

                                        HoverHandler { id: summaryHover }
                                        ToolTip.visible: summaryHover.hovered && summaryText.truncated
                                        ToolTip.text: instanceRow.summary
                                        ToolTip.delay: 1000
                                        ToolTip.timeout: 5000
                                    }
                                    SfxPlayButton {
                                        objectName: "playButton"
                                        Layout.preferredWidth: 24
                                        Layout.preferredHeight: 24
                                        buttonManagesState: false
                                        playing: window.playingContains(instanceRow.eventId)

                                        MouseArea {
                                            objectName: "playArea"
                                            anchors.fill: parent
                                            onClicked: window.togglePlaying(instanceRow.eventId)
                                        }
                                    }
                                }
                                // Over the id and the summary, above them.
                                MouseArea {
                                    objectName: "selectArea"
                                    width: instanceRow.width * 0.75
                                    height: instanceRow.height
                                    onClicked: {
                                        if (instanceRow.eventId === window.selectedSfxInstanceEventId)
                                            return
                                        window.selectedSfxInstanceEventId = instanceRow.eventId
                                        instanceList.currentIndex = instanceRow.index
                                        instanceList.forceActiveFocus(Qt.MouseFocusReason)
                                        window.playStateUpdated()
                                    }
                                    onDoubleClicked: {
                                        if (instanceRow.eventId !== window.selectedSfxInstanceEventId
                                                || !window.enableModificationButtons())
                                            return
                                        window.stopSfx(window.selectedSfxInstanceEventId)
                                        window.editSoundEffectInstanceClicked(instanceRow.eventId)
                                    }
                                }
                                // An instance whose sound is not loaded yet takes no mouse input.
                                Rectangle {
                                    objectName: "notReadyCover"
                                    anchors.fill: parent
                                    color: "#80000000"
                                    visible: !instanceRow.isReady

                                    MouseArea {
                                        anchors.fill: parent
                                        acceptedButtons: Qt.AllButtons
                                    }
                                }
                            }
                        }
                        Rectangle {
                            objectName: "instanceFocusFrame"
                            anchors.fill: instanceList
                            color: "transparent"
                            border.width: 2
                            border.color: theme.default_selected_color_intense
                            opacity: 0.7
                            visible: instanceList.activeFocus
                        }
                    }
                }
            }

            Item {
                Layout.topMargin: 10
                Layout.preferredHeight: 50
                Layout.preferredWidth: instanceColumn.width
                Layout.alignment: Qt.AlignRight

                RowLayout {
                    anchors.fill: parent
                    spacing: 10

                    FlatButton {
                        objectName: "createButton"
                        text: "Create"
                        enabled: window.enableCreationButton()
                        onClicked: window.requestCreate()
                    }
                    FlatButton {
                        objectName: "editButton"
                        text: "Edit"
                        enabled: window.enableModificationButtons()
                        onClicked: window.requestEdit()
                    }
                    FlatButton {
                        objectName: "deleteButton"
                        text: "Delete"
                        enabled: window.enableModificationButtons()
                        onClicked: window.requestDelete()
                    }
                    Item { Layout.fillWidth: true }
                    FlatButton {
                        id: closeButton
                        objectName: "closeButton"
                        text: "Close"
                        isDefault: true
                        onClicked: window.close()
                    }
                }
            }
        }
    }
}
