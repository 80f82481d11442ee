import QtQuick
import QtQuick.Window
import QtQuick.Controls.Basic
import Qt.labs.folderlistmodel
import com.marrowlane.vell_ui

// The modal save dialog in the program's dark look: the folder and its files, the file
// name (its field as wide as the proposed name), the file type, and "Save" and "Cancel".
// Set currentFolder, selectedFile and nameFilters, then open(); after "Save" the chosen
// file is in selectedFile, with the type's extension added when the name has none. A file
// that is there already is replaced only once the user says so; "Cancel" there returns to
// the dialog with nothing chosen.
Window {
    id: dialog

    property url currentFolder
    property url selectedFile
    property var nameFilters: []
    readonly property string selectedNameFilter: typeBox.currentText
    // Asked of the folder itself: the folder list announces its parentFolder only with a
    // listing, and not for the first folder shown.
    readonly property url parentFolder: UserFolders.parentOf(currentFolder)

    signal accepted()
    signal rejected()

    function fileNameOf(url) {
        const path = decodeURIComponent(url.toString())
        return path.substring(path.lastIndexOf("/") + 1)
    }
    // "PDF files (*.pdf)" gives ".pdf"; a filter of every file gives none.
    function extensionOf(filter) {
        const match = /\(\*(\.[^ )]+)\)/.exec(filter)
        return match ? match[1] : ""
    }
    function globsOf(filter) {
        const match = /\(([^)]*)\)/.exec(filter)
        return match ? match[1].split(" ") : ["*"]
    }
    function open() {
        nameField.text = fileNameOf(selectedFile)
        proposedName.text = nameField.text
        visible = true
        requestActivate()
        nameField.forceActiveFocus()
    }
    function accept() {
        const extension = extensionOf(selectedNameFilter)
        let name = nameField.text.trim()
        if (extension !== "" && !name.toLowerCase().endsWith(extension))
            name += extension
        const folder = currentFolder.toString()
        const file = folder + (folder.endsWith("/") ? "" : "/") + encodeURIComponent(name)
        if (UserFolders.isExistingFile(file)) {
            const question = replaceQuestion.createObject(dialog, {
                file: file,
                text: name + " already exists. Do you want to replace it?"
            })
            question.visible = true
            question.requestActivate()
            return
        }
        choose(file)
    }
    function choose(file) {
        selectedFile = file
        visible = false
        accepted()
    }
    function reject() {
        visible = false
        rejected()
    }

    visible: false
    modality: Qt.ApplicationModal
    flags: Qt.Dialog
    color: theme.default_bg_color_popup
    width: Math.max(560, nameField.width + nameLabel.width + 48)
    height: 440
    minimumWidth: 560
    minimumHeight: 300

    VellTheme { id: theme }

    TextMetrics {
        id: proposedName
        font: theme.default_font
    }

    Shortcut {
        sequence: "Escape"
        onActivated: dialog.reject()
    }

    // Made at each asking. Every way of closing it hides it first, and then it goes; the
    // answer comes before that, while it is still there.
    Component {
        id: replaceQuestion

        FlatInputWindow {
            objectName: "replaceQuestion"

            property url file

            type: "WARNING"
            title: dialog.title
            acceptButtonText: "Replace"
            showInputField: false
            onAccepted: dialog.choose(file)
            onCancelled: {
                dialog.requestActivate()
                nameField.forceActiveFocus()
            }
            onVisibleChanged: if (!visible) destroy()
        }
    }

    Column {
        id: content
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10

        Text {
            width: parent.width
            text: dialog.title
            horizontalAlignment: Text.AlignHCenter
            font.bold: true
            font.pixelSize: theme.default_font.pixelSize + 1
            color: theme.light_text_color
            elide: Text.ElideRight
        }
        Row {
            width: parent.width
            spacing: 8

            FlatButton {
                id: upButton
                objectName: "upButton"
                text: "Up"
                enabled: dialog.parentFolder.toString() !== ""
                onClicked: dialog.currentFolder = dialog.parentFolder
            }
            Text {
                objectName: "folderLabel"
                width: parent.width - upButton.width - parent.spacing
                anchors.verticalCenter: parent.verticalCenter
                text: decodeURIComponent(dialog.currentFolder.toString().replace(/^file:\/\//, ""))
                font: theme.default_font
                color: theme.default_text_color
                elide: Text.ElideMiddle
            }
        }
        Rectangle {
            width: parent.width
            height: parent.height - y - footer.height - parent.spacing
            color: theme.dark_background_color
            border.color: theme.light_border_color

            ListView {
                id: files
                objectName: "fileList"
                anchors.fill: parent
                anchors.margins: 1
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: CustomScrollBar {}

                model: FolderListModel {
                    id: folderModel
                    folder: dialog.currentFolder
                    nameFilters: dialog.globsOf(dialog.selectedNameFilter)
                    showDirsFirst: true
                    showDotAndDotDot: false
                }
                delegate: Rectangle {
                    width: ListView.view.width
                    height: 24
                    color: ListView.isCurrentItem ? theme.default_selected_color : "transparent"

                    Text {
                        anchors.fill: parent
                        anchors.leftMargin: 8
                        verticalAlignment: Text.AlignVCenter
                        text: fileIsDir ? fileName + "/" : fileName
                        font: theme.default_font
                        color: fileIsDir ? theme.light_text_color : theme.default_text_color
                        elide: Text.ElideRight
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            files.currentIndex = index
                            if (!fileIsDir)
                                nameField.text = fileName
                        }
                        onDoubleClicked: {
                            if (fileIsDir)
                                dialog.currentFolder = fileUrl
                            else
                                dialog.accept()
                        }
                    }
                }
            }
        }
        Column {
            id: footer
            width: parent.width
            spacing: 10

            Row {
                spacing: 8

                Text {
                    id: nameLabel
                    width: typeLabel.implicitWidth
                    anchors.verticalCenter: parent.verticalCenter
                    text: "File name:"
                    font: theme.default_font
                    color: theme.default_text_color
                }
                RecessedTextInput {
                    id: nameField
                    objectName: "fileNameField"
                    width: Math.max(320, proposedName.advanceWidth + 40)
                    field.onAccepted: if (saveButton.enabled) dialog.accept()
                }
            }
            Row {
                spacing: 8

                Text {
                    id: typeLabel
                    anchors.verticalCenter: parent.verticalCenter
                    text: "File type:"
                    font: theme.default_font
                    color: theme.default_text_color
                }
                ComboBox {
                    id: typeBox
                    objectName: "fileTypeBox"
                    width: nameField.width
                    model: dialog.nameFilters
                    font: theme.default_font
                    palette.button: theme.lighter_background_color
                    palette.buttonText: theme.light_text_color
                    palette.window: theme.default_bg_color_popup
                    palette.base: theme.lighter_bg_color_popup
                    palette.text: theme.light_text_color
                    palette.windowText: theme.light_text_color
                    palette.light: theme.lighter_bg_color_popup
                    palette.mid: theme.light_border_color
                    palette.dark: theme.light_text_color
                    palette.highlight: theme.default_selected_color_intense
                    palette.highlightedText: theme.light_text_color
                }
            }
            Row {
                anchors.right: parent.right
                spacing: 10

                FlatButton {
                    objectName: "cancelButton"
                    text: "Cancel"
                    onClicked: dialog.reject()
                }
                FlatButton {
                    id: saveButton
                    objectName: "saveButton"
                    text: "Save"
                    isDefault: true
                    enabled: nameField.text.trim() !== ""
                    onClicked: dialog.accept()
                }
            }
        }
    }
}
