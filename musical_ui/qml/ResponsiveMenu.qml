import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Controls.impl
import com.marrowlane.vell_ui

// The main menu: an icon in the window's corner that drops down File, Edit, Player, View,
// Tools and Help. The shortcuts sit on the entries' actions, so they work while the menu is
// closed, and only while the entry is enabled. It also holds the About popup and the export
// dialog.
Item {
    id: root

    property var imageSource: "qrc:/images/responsive_menu"
    property var imageSize: Qt.size(20, 20)
    property var imageColor: "#D3D3D3"
    property var rootWindow: parent
    property alias aboutWindow: about
    property string baseExportName: "Export"
    property bool canUndo: false
    property bool canRedo: false
    property bool canSave: false
    property bool canShare: false
    property string appName: "Application"
    property bool showAudioManager: false
    property bool oscEnabled: true
    property bool showPerformanceEssentials: false
    // The support page; its entry stays disabled while this is empty.
    property string supportUrl: ""

    signal audioManagerClicked()
    signal midiCommandsClicked()
    signal oscManagerClicked()
    signal aboutClicked()
    signal performanceEssentialsClicked()
    signal changelogManagerOpened()
    signal exportChangelogClicked(url path)
    signal jumpToBarStart()
    signal getLatestLogClicked()
    signal saveClicked()
    signal shareClicked()
    signal playPause()
    signal stop()
    signal continuePlay()
    signal previousMarker()
    signal nextMarker()
    signal previousBar()
    signal nextBar()
    signal outputPaths()
    signal zoomIn()
    signal zoomOut()
    signal selectAll()
    signal deleteSelected()
    signal undo()
    signal redo()

    // Shortcuts are written with "Cmd"; every platform but macOS binds them with Ctrl.
    function convertShortCutForPlatform(shortcut) {
        const os = Qt.platform.os
        if (os === "osx" || os === "macos")
            return shortcut
        return shortcut.replace(/cmd/gi, "Ctrl")
    }

    // In the documents folder where the user has one, else in the home folder.
    function openExportDialog() {
        exportDialogLoader.active = true
        const exportDialog = exportDialogLoader.item
        const folder = UserFolders.documentsOrHome()
        exportDialog.currentFolder = folder
        exportDialog.selectedFile = folder.toString() + "/" + root.baseExportName + ".pdf"
        exportDialog.open()
    }

    width: 20
    height: 20

    // Tinted on the CPU, once per colour: an effect would need a layer and a shader.
    IconImage {
        id: icon
        objectName: "menuIcon"
        anchors.fill: parent
        source: root.imageSource
        sourceSize: Qt.size(root.imageSize.width * 2, root.imageSize.height * 2)
        fillMode: Image.PreserveAspectFit
        smooth: true
        color: iconArea.containsMouse ? Qt.lighter(root.imageColor, 1.65) : root.imageColor
    }
    MouseArea {
        id: iconArea
        anchors.fill: parent
        hoverEnabled: true
        onClicked: {
            mainMenu.active = true
            mainMenu.item.open()
        }
    }

    // The entries' actions live here rather than in the menus, so that their shortcuts work
    // before the menus are first opened, which is when they are made.
    Action {
        id: downloadLatestLogAction
        objectName: "downloadLatestLogAction"
        text: "Download Latest Log"
        onTriggered: root.getLatestLogClicked()
    }
    Action {
        id: viewPastLogsAction
        objectName: "viewPastLogsAction"
        text: "View Past Logs..."
        onTriggered: root.changelogManagerOpened()
    }
    Action {
        id: exportEventLogAction
        objectName: "exportEventLogAction"
        text: "Export Event Log..."
        onTriggered: root.openExportDialog()
    }
    Action {
        id: saveEditsAction
        objectName: "saveEditsAction"
        text: "Save Edits"
        shortcut: root.convertShortCutForPlatform("Cmd+S")
        enabled: root.canSave
        onTriggered: root.saveClicked()
    }
    Action {
        id: shareEditsAction
        objectName: "shareEditsAction"
        text: "Share Edits"
        enabled: root.canShare
        onTriggered: root.shareClicked()
    }
    Action {
        id: quitAction
        objectName: "quitAction"
        text: "Quit " + root.appName
        shortcut: root.convertShortCutForPlatform("Cmd+Q")
        // The window refuses to close by itself; its closing runs the save query.
        onTriggered: root.rootWindow.close()
    }
    Action {
        id: undoAction
        objectName: "undoAction"
        text: "Undo"
        shortcut: root.convertShortCutForPlatform("cmd+z")
        enabled: root.canUndo
        onTriggered: root.undo()
    }
    Action {
        id: redoAction
        objectName: "redoAction"
        text: "Redo"
        shortcut: root.convertShortCutForPlatform("cmd+shift+z")
        enabled: root.canRedo
        onTriggered: root.redo()
    }
    Action {
        id: deleteAction
        objectName: "deleteAction"
        text: "Delete"
        shortcut: root.convertShortCutForPlatform("backspace")
        onTriggered: root.deleteSelected()
    }
    Action {
        id: selectAllAction
        objectName: "selectAllAction"
        text: "Select All"
        shortcut: root.convertShortCutForPlatform("cmd+a")
        onTriggered: root.selectAll()
    }
    Action {
        id: playPauseAction
        objectName: "playPauseAction"
        text: "Play/Pause"
        shortcut: root.convertShortCutForPlatform(" ")
        onTriggered: root.playPause()
    }
    Action {
        id: stopAction
        objectName: "stopAction"
        text: "Stop"
        shortcut: root.convertShortCutForPlatform("Shift+ ")
        onTriggered: root.stop()
    }
    Action {
        id: advanceAction
        objectName: "advanceAction"
        text: "Advance"
        shortcut: root.convertShortCutForPlatform("Right")
        onTriggered: root.continuePlay()
    }
    Action {
        id: jumpToBarAction
        objectName: "jumpToBarAction"
        text: "Jump to Bar..."
        shortcut: root.convertShortCutForPlatform("Cmd+b")
        onTriggered: root.jumpToBarStart()
    }
    Action {
        id: previousMarkerAction
        objectName: "previousMarkerAction"
        text: "Previous Marker"
        shortcut: root.convertShortCutForPlatform(",")
        onTriggered: root.previousMarker()
    }
    Action {
        id: nextMarkerAction
        objectName: "nextMarkerAction"
        text: "Next Marker"
        shortcut: root.convertShortCutForPlatform(".")
        onTriggered: root.nextMarker()
    }
    Action {
        id: previousBarAction
        objectName: "previousBarAction"
        text: "Previous Bar"
        shortcut: root.convertShortCutForPlatform("Shift+,")
        onTriggered: root.previousBar()
    }
    Action {
        id: nextBarAction
        objectName: "nextBarAction"
        text: "Next Bar"
        shortcut: root.convertShortCutForPlatform("Shift+.")
        onTriggered: root.nextBar()
    }
    Action {
        id: zoomInAction
        objectName: "zoomInAction"
        text: "Zoom In Timeline"
        shortcut: root.convertShortCutForPlatform("=")
        onTriggered: root.zoomIn()
    }
    Action {
        id: zoomOutAction
        objectName: "zoomOutAction"
        text: "Zoom Out Timeline"
        shortcut: root.convertShortCutForPlatform("-")
        onTriggered: root.zoomOut()
    }
    Action {
        id: audioManagerAction
        objectName: "audioManagerAction"
        text: "Audio Manager..."
        shortcut: root.convertShortCutForPlatform("Shift+Cmd+G")
        enabled: root.showAudioManager
        onTriggered: root.audioManagerClicked()
    }
    Action {
        id: midiManagerAction
        objectName: "midiManagerAction"
        text: "MIDI Manager..."
        shortcut: root.convertShortCutForPlatform("Shift+Cmd+M")
        onTriggered: root.midiCommandsClicked()
    }
    Action {
        id: oscManagerAction
        objectName: "oscManagerAction"
        text: "OSC Manager..."
        shortcut: root.convertShortCutForPlatform("Shift+Cmd+O")
        enabled: root.oscEnabled
        onTriggered: root.oscManagerClicked()
    }
    Action {
        id: aboutAction
        objectName: "aboutAction"
        text: "About " + root.appName + "..."
        onTriggered: root.aboutClicked()
    }
    Action {
        id: performanceEssentialsAction
        objectName: "performanceEssentialsAction"
        text: "Performance Essentials..."
        enabled: root.showPerformanceEssentials
        onTriggered: root.performanceEssentialsClicked()
    }
    Action {
        id: supportCenterAction
        objectName: "supportCenterAction"
        text: "VELL Support Center..."
        enabled: root.supportUrl !== ""
        onTriggered: Qt.openUrlExternally(root.supportUrl)
    }

    Loader {
        id: mainMenu
        active: false
        sourceComponent: VellCustomMenu {
            objectName: "mainMenu"
            parent: root
            y: root.height

            VellCustomMenu {
                readonly property Item logsSeparator: VellCustomMenuSeparator {}
                readonly property Item quitSeparator: VellCustomMenuSeparator {}

                objectName: "fileMenu"
                title: "File"
                contentData: [downloadLatestLogAction, logsSeparator, viewPastLogsAction, exportEventLogAction,
                              saveEditsAction, shareEditsAction, quitSeparator, quitAction]
            }
            VellCustomMenu {
                readonly property Item deleteSeparator: VellCustomMenuSeparator {}

                objectName: "editMenu"
                title: "Edit"
                contentData: [undoAction, redoAction, deleteSeparator, deleteAction, selectAllAction]
            }
            VellCustomMenu {
                readonly property Item jumpSeparator: VellCustomMenuSeparator {}

                objectName: "playerMenu"
                title: "Player"
                contentData: [playPauseAction, stopAction, advanceAction, jumpSeparator, jumpToBarAction,
                              previousMarkerAction, nextMarkerAction, previousBarAction, nextBarAction]
            }
            VellCustomMenu {
                objectName: "viewMenu"
                title: "View"
                contentData: [zoomInAction, zoomOutAction]
            }
            VellCustomMenu {
                objectName: "toolsMenu"
                title: "Tools"
                contentData: [audioManagerAction, midiManagerAction, oscManagerAction]
            }
            VellCustomMenu {
                objectName: "helpMenu"
                title: "Help"
                width: 280
                contentData: [aboutAction, performanceEssentialsAction, supportCenterAction]
            }
        }
    }

    // Outside the menu, so that Delete deletes as Backspace does.
    Action {
        objectName: "deleteKeyAction"
        text: "Not on Menu, Delete Key"
        shortcut: "Delete"
        onTriggered: root.deleteSelected()
    }

    AboutWindow {
        id: about
        objectName: "aboutWindow"
        rootWindow: root.rootWindow
        showAcknowledgments: true
    }

    // Made on first use: a window and its folder listing cost the start otherwise.
    Loader {
        id: exportDialogLoader
        active: false
        sourceComponent: SaveFileDialog {
            objectName: "exportDialog"
            title: "Export Event Log"
            nameFilters: ["PDF files (*.pdf)", "All files (*)"]
            onAccepted: root.exportChangelogClicked(selectedFile)
        }
    }
}
