import QtQuick
import QtTest
import com.marrowlane.musical_ui

Item {
    id: stage

    SaveFileDialog {
        id: dialog
        title: "Export Event Log"
        nameFilters: ["PDF files (*.pdf)", "All files (*)"]
    }

    Component {
        id: dialogComponent
        SaveFileDialog { nameFilters: ["PDF files (*.pdf)"] }
    }

    SignalSpy { id: accepted; target: dialog; signalName: "accepted" }
    SignalSpy { id: rejected; target: dialog; signalName: "rejected" }

    TestCase {
        name: "SaveFileDialog"

        readonly property string folder: "file:///tmp/Show Exports"

        function init() {
            dialog.currentFolder = folder
            dialog.selectedFile = folder + "/Export - 2025-01-31 - Demo Show - Demo Theatre.pdf"
            findChild(dialog, "fileTypeBox").currentIndex = 0
            accepted.clear()
            rejected.clear()
            dialog.open()
        }
        function cleanup() {
            dialog.visible = false
        }

        function test_proposesTheNameInAFieldWideEnough() {
            const field = findChild(dialog, "fileNameField")
            compare(field.text, "Export - 2025-01-31 - Demo Show - Demo Theatre.pdf")
            verify(field.field.contentWidth <= field.field.width, field.field.contentWidth + " > " + field.field.width)
            compare(findChild(dialog, "saveButton").text, "Save")
        }

        function test_theTypeGivesTheExtension_data() {
            return [
                { tag: "pdf, none typed", type: 0, name: "Notes", file: "Notes.pdf" },
                { tag: "pdf, typed", type: 0, name: "Notes.PDF", file: "Notes.PDF" },
                { tag: "all files", type: 1, name: "Notes", file: "Notes" },
                { tag: "blanks kept inside", type: 0, name: " A #1 ", file: "A #1.pdf" },
            ]
        }
        function test_theTypeGivesTheExtension(data) {
            findChild(dialog, "fileTypeBox").currentIndex = data.type
            findChild(dialog, "fileNameField").text = data.name
            mouseClick(findChild(dialog, "saveButton"))
            compare(accepted.count, 1)
            verify(!dialog.visible)
            compare(decodeURIComponent(dialog.selectedFile.toString()), "file:///tmp/Show Exports/" + data.file)
        }

        // Up leaves the first folder shown at once, before a listing of it has come, on a
        // dialog made as the menu makes it on first use; it stops at the top of the disk.
        function test_upLeavesTheFirstFolder_data() {
            return [
                { tag: "a folder that exists", folder: "file:///tmp", parents: ["file:///"] },
                { tag: "a folder still to be made", folder: "file:///tmp/Show Exports",
                  parents: ["file:///tmp", "file:///"] },
            ]
        }
        function test_upLeavesTheFirstFolder(data) {
            const fresh = createTemporaryObject(dialogComponent, stage)
            fresh.currentFolder = data.folder
            fresh.selectedFile = data.folder + "/Notes.pdf"
            fresh.open()
            const up = findChild(fresh, "upButton")
            for (const parent of data.parents) {
                verify(up.enabled, fresh.currentFolder)
                mouseClick(up)
                compare(fresh.currentFolder.toString(), parent)
            }
            compare(findChild(fresh, "folderLabel").text, "/")
            verify(!up.enabled)
            fresh.visible = false
        }

        // Saving over a file that is there asks first: "Cancel" returns to the dialog with
        // nothing chosen, "Replace" chooses the file. This test's own file stands for one
        // (the dialog writes nothing); a folder of the chosen name is not asked about.
        function test_anExistingFileIsReplacedOnlyWhenAsked_data() {
            return [
                { tag: "cancel", name: "tst_SaveFileDialog.qml", asked: true, answer: "cancelButton" },
                { tag: "replace", name: "tst_SaveFileDialog.qml", asked: true, answer: "okButton" },
                { tag: "a folder", name: "..", asked: false },
            ]
        }
        // The question while it shows, else null.
        function shownQuestion() {
            const question = findChild(dialog, "replaceQuestion")
            return question && question.visible ? question : null
        }
        function test_anExistingFileIsReplacedOnlyWhenAsked(data) {
            const here = Qt.resolvedUrl(".").toString()
            dialog.currentFolder = here
            findChild(dialog, "fileTypeBox").currentIndex = 1
            findChild(dialog, "fileNameField").text = data.name
            mouseClick(findChild(dialog, "saveButton"))
            const question = shownQuestion()
            if (!data.asked) {
                compare(question, null)
                compare(accepted.count, 1)
                return
            }
            verify(question)
            compare(question.text, "tst_SaveFileDialog.qml already exists. Do you want to replace it?")
            compare(findChild(question, "okButton").text, "Replace")
            compare(findChild(question, "cancelButton").text, "Cancel")
            verify(dialog.visible)
            compare(accepted.count, 0)

            mouseClick(findChild(question, data.answer))
            compare(shownQuestion(), null)
            const replaced = data.answer === "okButton"
            compare(accepted.count, replaced ? 1 : 0)
            compare(rejected.count, 0)
            compare(dialog.visible, !replaced)
            if (replaced)
                compare(dialog.selectedFile.toString(), here + "tst_SaveFileDialog.qml")
            else
                compare(findChild(dialog, "fileNameField").text, "tst_SaveFileDialog.qml")
        }

        function test_noNameNoSave() {
            findChild(dialog, "fileNameField").text = "  "
            verify(!findChild(dialog, "saveButton").enabled)
            mouseClick(findChild(dialog, "cancelButton"))
            compare(rejected.count, 1)
            compare(accepted.count, 0)
            verify(!dialog.visible)
        }
    }
}
