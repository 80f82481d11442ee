import QtQuick
import Qt.labs.platform as Platform
import com.marrowlane.vell_ui

// VellMenuBar: the main menu's entries as a native menu bar, for platforms whose desktop
// shows one. On Linux a native menu bar exists only where the desktop supplies a global
// menu (without one, the platform menus would need Qt Widgets, which this program does not
// use), so this program loads nothing from this file and keeps its menu in the window's
// corner. Handed to the main menu's controller as its second menu, its signals reach the
// same receivers, and the controller gives it the product's name and flags and the export
// name. Its entries, shortcuts and enabled rules are those of ResponsiveMenu.qml, which the
// menu's tests compare entry by entry.
Platform.MenuBar {
    id: root

    property bool canUndo: false
    property bool canRedo: false
    property bool canSave: false
    property bool canShare: false
    property string appName: "Application"
    property bool showAudioManager: false
    property bool oscEnabled: true
    property bool showPerformanceEssentials: false
    property string baseExportName: "Export"
    // The support page; its entry stays disabled while this is empty.
    property string supportUrl: ""

    signal getLatestLogClicked()
    signal midiCommandsClicked()
    signal audioManagerClicked()
    signal oscManagerClicked()
    signal undoClicked()
    signal redoClicked()
    signal deleteClicked()
    signal selectAllClicked()
    signal playPauseClicked()
    signal stopClicked()
    signal continuePlayClicked()
    signal jumpToBarClicked()
    signal nextMarkerClicked()
    signal prevMarkerClicked()
    signal nextBarClicked()
    signal prevBarClicked()
    signal zoomInClicked()
    signal zoomOutClicked()
    signal saveClicked()
    signal shareClicked()
    signal viewPastLogsClicked()
    signal exportChangelogClicked(url path)
    signal aboutClicked()
    signal performanceEssentialsClicked()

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

    Platform.Menu {
        title: "File"

        Platform.MenuItem {
            text: "Download Latest Log"
            onTriggered: root.getLatestLogClicked()
        }
        Platform.MenuSeparator {}
        Platform.MenuItem {
            text: "View Past Logs..."
            onTriggered: root.viewPastLogsClicked()
        }
        Platform.MenuItem {
            text: "Export Event Log..."
            onTriggered: root.openExportDialog()
        }
        Platform.MenuItem {
            text: "Save Edits"
            shortcut: root.convertShortCutForPlatform("Cmd+S")
            enabled: root.canSave
            onTriggered: root.saveClicked()
        }
        Platform.MenuItem {
            text: "Share Edits"
            enabled: root.canShare
            onTriggered: root.shareClicked()
        }
        Platform.MenuSeparator {}
        Platform.MenuItem {
            text: "Quit " + root.appName
            shortcut: root.convertShortCutForPlatform("Cmd+Q")
            onTriggered: Qt.quit()
        }
    }
    Platform.Menu {
        title: "Edit"

        Platform.MenuItem {
            text: "Undo"
            shortcut: root.convertShortCutForPlatform("cmd+z")
            enabled: root.canUndo
            onTriggered: root.undoClicked()
        }
        Platform.MenuItem {
            text: "Redo"
            shortcut: root.convertShortCutForPlatform("cmd+shift+z")
            enabled: root.canRedo
            onTriggered: root.redoClicked()
        }
        Platform.MenuSeparator {}
        Platform.MenuItem {
            text: "Delete"
            shortcut: root.convertShortCutForPlatform("backspace")
            onTriggered: root.deleteClicked()
        }
        Platform.MenuItem {
            text: "Select All"
            shortcut: root.convertShortCutForPlatform("cmd+a")
            onTriggered: root.selectAllClicked()
        }
        // Not shown: Delete deletes as Backspace does.
        Platform.MenuItem {
            text: "Not on Menu, Delete Key"
            shortcut: "Delete"
            visible: false
            onTriggered: root.deleteClicked()
        }
    }
    Platform.Menu {
        title: "Player"

        Platform.MenuItem {
            text: "Play/Pause"
            shortcut: root.convertShortCutForPlatform(" ")
            onTriggered: root.playPauseClicked()
        }
        Platform.MenuItem {
            text: "Stop"
            shortcut: root.convertShortCutForPlatform("Shift+ ")
            onTriggered: root.stopClicked()
        }
        Platform.MenuItem {
            text: "Advance"
            shortcut: root.convertShortCutForPlatform("Right")
            onTriggered: root.continuePlayClicked()
        }
        Platform.MenuSeparator {}
        Platform.MenuItem {
            text: "Jump to Bar..."
            shortcut: root.convertShortCutForPlatform("Cmd+b")
            onTriggered: root.jumpToBarClicked()
        }
        Platform.MenuItem {
            text: "Previous Marker"
            shortcut: root.convertShortCutForPlatform(",")
            onTriggered: root.prevMarkerClicked()
        }
        Platform.MenuItem {
            text: "Next Marker"
            shortcut: root.convertShortCutForPlatform(".")
            onTriggered: root.nextMarkerClicked()
        }
        Platform.MenuItem {
            text: "Previous Bar"
            shortcut: root.convertShortCutForPlatform("Shift+,")
            onTriggered: root.prevBarClicked()
        }
        Platform.MenuItem {
            text: "Next Bar"
            shortcut: root.convertShortCutForPlatform("Shift+.")
            onTriggered: root.nextBarClicked()
        }
    }
    Platform.Menu {
        title: "View"

        Platform.MenuItem {
            text: "Zoom In Timeline"
            shortcut: root.convertShortCutForPlatform("=")
            onTriggered: root.zoomInClicked()
        }
        Platform.MenuItem {
            text: "Zoom Out Timeline"
            shortcut: root.convertShortCutForPlatform("-")
            onTriggered: root.zoomOutClicked()
        }
    }
    Platform.Menu {
        title: "Tools"

        Platform.MenuItem {
            text: "Audio Manager..."
            shortcut: root.convertShortCutForPlatform("Shift+Cmd+G")
            enabled: root.showAudioManager
            onTriggered: root.audioManagerClicked()
        }
        Platform.MenuItem {
            text: "MIDI Manager..."
            shortcut: root.convertShortCutForPlatform("Shift+Cmd+M")
            onTriggered: root.midiCommandsClicked()
        }
        Platform.MenuItem {
            text: "OSC Manager..."
            shortcut: root.convertShortCutForPlatform("Shift+Cmd+O")
            enabled: root.oscEnabled
            onTriggered: root.oscManagerClicked()
        }
    }
    Platform.Menu {
        title: "Help"

        Platform.MenuItem {
            text: "About " + root.appName + "..."
            onTriggered: root.aboutClicked()
        }
        Platform.MenuItem {
            text: "Performance Essentials..."
            enabled: root.showPerformanceEssentials
            onTriggered: root.performanceEssentialsClicked()
        }
        Platform.MenuItem {
            text: "VELL Support Center..."
            enabled: root.supportUrl !== ""
            onTriggered: Qt.openUrlExternally(root.supportUrl)
        }
    }

    // Made on first use, as in the window's own menu.
    Loader {
        id: exportDialogLoader
        active: false
        sourceComponent: SaveFileDialog {
            objectName: "menuBarExportDialog"
            title: "Export Event Log"
            nameFilters: ["PDF files (*.pdf)", "All files (*)"]
            onAccepted: root.exportChangelogClicked(selectedFile)
        }
    }
}
