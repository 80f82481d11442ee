import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls.Basic 2.5
import QtQuick.Layouts 1.15
import com.marrowlane.vell_ui

// The main window: menu and mode tabs at the top, then the transport buttons, the status
// banner and the logo, and below them the timeline and editing panels or the score pages.
// Its controller sets the properties by name and connects to the signals by signature.
ApplicationWindow {
    id: mainWindow

    property alias statusBannerControl: banner
    property alias key: banner.key
    property alias tempo: banner.tempo
    property alias meter: banner.meter
    property alias transpose: banner.transpose
    property alias tempoScale: banner.tempoScale
    property alias beat: banner.beat
    property alias measure: banner.measure
    property alias songTitle: banner.songTitle
    property alias flowControlLabel: banner.flowControlLabel
    property alias flowControlValue: banner.flowControlValue
    property alias flowControlBackgroundColor: banner.flowControlBackgroundColor
    property alias volumeLevelPercent: banner.volumeLevelPercent
    property alias highlightContinueButton: playControl.highlightContinueButton
    property alias mixerControl: editPanel.mixerControl
    property alias markerListControl: editPanel.markerListControl
    property alias eventListControl: editPanel.eventListControl
    property alias exportBaseName: responsiveMenu.baseExportName
    property alias aboutWindow: responsiveMenu.aboutWindow
    property alias menu: responsiveMenu
    property url albumArtImageUrl
    property alias albumArtImageControl: banner.albumArtImageControl
    property bool showAlbumArtImage: false
    property alias cornerLogoSource: cornerLogo.source
    property alias editPanelControl: editPanel
    property alias timelineControl: timelinePanel.timelineControl
    property alias timelineEditControl: timelinePanel
    property alias scoreControl: scoreView
    property int marginSize: 15
    property bool oscEnable: true
    property bool showFade: true
    property bool showScore: false
    property bool showMixer: false

    signal play()
    signal stop()
    signal pause()
    signal fade(int fadeTimeMs)
    signal continueFlow()
    signal nextSong()
    signal prevSong()
    signal jumpToBar(string barNum)
    signal changelogManagerOpened()
    signal outputPathsOpened()
    signal getLatestLogClicked()
    signal exportChangelogClicked(url path)
    signal caesuraButtonPressed(int start)
    signal markerButtonPressed(int start)
    signal oscButtonPressed(int start)
    signal skipButtonPressed(int start, int end)
    signal vampButtonPressed(int start, int end)
    signal cutButtonPressed(int start, int end)
    signal transposeButtonPressed(int start, int end)
    signal tempoButtonPressed(int start, int end)
    signal repeatButtonPressed(int start, int end)
    signal clickButtonPressed(int start, int end)
    signal songIndexChanged()
    signal playStarted()
    signal stopped()
    signal paused()
    signal fading()
    signal jumpToBarResult(bool success)

    function getSelectionStart() {
        const timeline = timelinePanel.timelineControl
        return timeline.calculateScaledPosition(timeline.selectionStart * timeline.viewScale)
    }
    function getSelectionEnd() {
        const timeline = timelinePanel.timelineControl
        return timeline.calculateScaledPosition(timeline.selectionEnd * timeline.viewScale)
    }
    function setSelectionStart(tickValue) {
        timelinePanel.timelineControl.selectionStart = tickValue / 25
    }
    function setSelectionEnd(tickValue) {
        timelinePanel.timelineControl.selectionEnd = tickValue / 25
        timelinePanel.timelineControl.selectionActive = true
    }
    function startJumpToBar() {
        jumpToBarPopup.open()
    }
    // New events go where the selection starts and ends, or at the playhead without one.
    function toolStart() {
        const timeline = timelinePanel.timelineControl
        return timeline.selectionActive ? getSelectionStart()
                                        : timeline.calculateScaledPosition(timeline.playheadItem.x)
    }
    function toolEnd() {
        const timeline = timelinePanel.timelineControl
        return timeline.selectionActive ? getSelectionEnd()
                                        : timeline.calculateScaledPosition(timeline.playheadItem.x)
    }

    title: "Pellmora"
    width: 1366
    height: 768
    minimumWidth: 1366
    minimumHeight: 768
    visible: true
    color: theme.default_bg_color

    onPlayStarted: {
        playControl.stopToggled = true
        playControl.pauseEnabled = true
        playControl.pauseToggled = false
        playControl.fadeEnabled = true
    }
    onPaused: {
        playControl.pauseToggled = true
        playControl.fadeEnabled = false
    }
    onFading: {
        playControl.stopToggled = true
        playControl.pauseEnabled = true
        playControl.pauseToggled = false
        playControl.fadeEnabled = false
    }
    onStopped: {
        playControl.stopToggled = false
        playControl.pauseEnabled = false
        playControl.pauseToggled = false
        playControl.fadeEnabled = false
    }
    onJumpToBarResult: (success) => jumpToBarPopup.result(success)
    // Closing is the controller's decision, after its save query.
    onClosing: (close) => close.accepted = false

    VellTheme { id: theme }

    Binding {
        target: banner.albumArtImageControl
        property: "visible"
        value: mainWindow.showAlbumArtImage
    }

    Item {
        id: keyReceiver
        anchors.fill: parent
        focus: true

        // The menu's "=" shortcut does not cover the plus key.
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Plus) {
                responsiveMenu.zoomIn()
                event.accepted = true
            }
        }

        ResponsiveMenu {
            id: responsiveMenu
            objectName: "responsiveMenu"
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.topMargin: 10
            anchors.leftMargin: 10
            rootWindow: mainWindow

            onJumpToBarStart: mainWindow.startJumpToBar()
            onChangelogManagerOpened: mainWindow.changelogManagerOpened()
            onOutputPaths: mainWindow.outputPathsOpened()
            onGetLatestLogClicked: mainWindow.getLatestLogClicked()
            onExportChangelogClicked: (path) => mainWindow.exportChangelogClicked(path)
        }

        TabBar {
            id: modeTabs
            objectName: "modeTabs"
            anchors.top: parent.top
            anchors.left: responsiveMenu.right
            anchors.leftMargin: 10
            spacing: 0
            background: Rectangle { color: theme.default_bg_color }

            ModeTabButton {
                objectName: "musicEditTab"
                text: "Music Edit"
                font: theme.default_font
            }
            ModeTabButton {
                objectName: "scoreTab"
                text: "Score"
                font: theme.default_font
                visible: mainWindow.showScore
                width: visible ? implicitWidth * 1.2 : 0
            }
        }

        ColumnLayout {
            anchors.top: modeTabs.bottom
            anchors.topMargin: 25
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.bottomMargin: theme.bevel_width
            spacing: 2

            RowLayout {
                Layout.fillWidth: true
                Layout.fillHeight: false
                Layout.preferredHeight: 100
                Layout.leftMargin: mainWindow.marginSize
                Layout.rightMargin: mainWindow.marginSize
                Layout.bottomMargin: mainWindow.marginSize
                spacing: 15

                PlayControl {
                    id: playControl
                    objectName: "playControl"
                    Layout.alignment: Qt.AlignLeft | Qt.AlignBottom
                    showFade: mainWindow.showFade

                    onPlay: mainWindow.play()
                    onStop: mainWindow.stop()
                    onPause: mainWindow.pause()
                    onFade: (fadeTimeMs) => mainWindow.fade(fadeTimeMs)
                    onContinueFlow: mainWindow.continueFlow()
                    onNextSong: mainWindow.nextSong()
                    onPrevSong: mainWindow.prevSong()
                }
                ShowStatusBanner {
                    id: banner
                    objectName: "statusBanner"
                    Layout.fillWidth: true
                    albumArtImageControl.source: mainWindow.albumArtImageUrl

                    onBarBeatClicked: mainWindow.startJumpToBar()
                }
                Image {
                    id: cornerLogo
                    objectName: "cornerLogo"
                    Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
                    Layout.preferredHeight: 80
                    Layout.preferredWidth: paintedWidth
                    source: "qrc:/images/vell_flat_logo.png"
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                    mipmap: true
                }
            }

            StackLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                currentIndex: modeTabs.currentIndex

                ColumnLayout {
                    spacing: 2

                    TimeLineEditPanel {
                        id: timelinePanel
                        Layout.fillWidth: true
                        Layout.preferredHeight: implicitHeight
                    }
                    EditPanel {
                        id: editPanel
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        showMixer: mainWindow.showMixer
                        oscEnable: mainWindow.oscEnable

                        onCaesuraButtonPressed: mainWindow.caesuraButtonPressed(mainWindow.toolStart())
                        onMarkerButtonPressed: mainWindow.markerButtonPressed(mainWindow.toolStart())
                        onOscButtonPressed: mainWindow.oscButtonPressed(mainWindow.toolStart())
                        onSkipButtonPressed: mainWindow.skipButtonPressed(mainWindow.toolStart(), mainWindow.toolEnd())
                        onVampButtonPressed: mainWindow.vampButtonPressed(mainWindow.toolStart(), mainWindow.toolEnd())
                        onCutButtonPressed: mainWindow.cutButtonPressed(mainWindow.toolStart(), mainWindow.toolEnd())
                        onTransposeButtonPressed: mainWindow.transposeButtonPressed(mainWindow.toolStart(), mainWindow.toolEnd())
                        onTempoButtonPressed: mainWindow.tempoButtonPressed(mainWindow.toolStart(), mainWindow.toolEnd())
                        onRepeatButtonPressed: mainWindow.repeatButtonPressed(mainWindow.toolStart(), mainWindow.toolEnd())
                        onClickButtonPressed: mainWindow.clickButtonPressed(mainWindow.toolStart(), mainWindow.toolEnd())
                        onSongIndexChanged: mainWindow.songIndexChanged()
                    }
                }
                ScoreView {
                    id: scoreView
                    objectName: "scoreView"
                }
            }
        }

        JumpToBar {
            id: jumpToBarPopup
            rootWindow: mainWindow
            onOk: mainWindow.jumpToBar(jumpToBarPopup.barNum)
        }
    }
}
