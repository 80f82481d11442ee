import QtQuick
import QtQuick.Dialogs
import QtTest
import com.marrowlane.vell_ui

Item {
    id: stage
    width: 500
    height: 400

    Component {
        id: fileComponent
        FileInputControl {
            width: 300
            nameFilters: ["WAV Files (*.wav)", "All files (*)"]
        }
    }
    Component {
        id: folderComponent
        DirectoryInputControl {
            width: 300
            text: "Show folder"
        }
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    TestCase {
        name: "FileAndFolderInputs"
        when: windowShown

        function create(kind) {
            const control = createTemporaryObject(kind === "file" ? fileComponent : folderComponent, stage)
            const spy = createTemporaryObject(spyComponent, stage, { target: control, signalName: "textChanged" })
            return { control: control, spy: spy,
                     dialog: findChild(control, kind === "file" ? "fileDialog" : "folderDialog") }
        }
        // The file dialog takes a file given before it opens and then accepts its own
        // selection; the folder dialog starts from its current folder and takes one set while open.
        function choose(dialog, url) {
            const isFolder = "selectedFolder" in dialog
            if (!isFolder)
                dialog.selectedFile = url
            dialog.open()
            tryVerify(() => dialog.visible)
            if (isFolder)
                dialog.selectedFolder = url
            dialog.accept()
            tryVerify(() => !dialog.visible)
        }

        function test_beforeAnyChoice() {
            const file = create("file")
            compare(String(file.control.fileUrl), "qrc:/qt/qml/com/marrowlane/vell_ui/qml/molecules/")
            compare(file.control.value, "")
            compare(file.dialog.nameFilters, ["WAV Files (*.wav)", "All files (*)"])
            compare(file.dialog.fileMode, FileDialog.OpenFile)
            compare(file.dialog.modality, Qt.WindowModal)
            compare(file.control.button.width, 60)
            compare(create("folder").control.button.width, 80)
        }

        // The file must exist for the dialog to take it: songWithASpace is "My Song.wav" in a
        // temporary folder, given by the test runner.
        function test_acceptedChoice_data() {
            const song = String(songWithASpace)
            return [
                { tag: "file, undecoded", kind: "file", url: song,
                  value: song.replace("file://", "").replace("My Song", "My%20Song") },
                { tag: "folder, decoded", kind: "folder", url: "file:///home/user/My%20Shows",
                  value: "/home/user/My Shows" },
                // A URL's text already shows a space as a space; a "%" stays escaped until decoded.
                { tag: "folder, escaped percent decoded", kind: "folder", url: "file:///home/user/100%25%20Shows",
                  value: "/home/user/100% Shows" },
            ]
        }
        function test_acceptedChoice(data) {
            const input = create(data.kind)
            choose(input.dialog, data.url)
            compare(input.control.value, data.value)
            compare(input.spy.count, 1)
            if (data.kind === "file")
                compare(String(input.control.fileUrl), data.url)
        }

        function test_rejectedChoiceChangesNothing_data() {
            return [{ tag: "file", kind: "file" }, { tag: "folder", kind: "folder" }]
        }
        function test_rejectedChoiceChangesNothing(data) {
            const input = create(data.kind)
            const before = data.kind === "file" ? String(input.control.fileUrl) : ""
            input.dialog.open()
            tryVerify(() => input.dialog.visible)
            input.dialog.reject()
            tryVerify(() => !input.dialog.visible)
            compare(input.control.value, "")
            compare(input.spy.count, 0)
            if (data.kind === "file")
                compare(String(input.control.fileUrl), before)
        }

        function test_returnOnChooseOpensTheDialog_data() {
            return [{ tag: "file", kind: "file" }, { tag: "folder", kind: "folder" }]
        }
        function test_returnOnChooseOpensTheDialog(data) {
            const input = create(data.kind)
            input.control.button.forceActiveFocus()
            keyClick(Qt.Key_Return)
            tryVerify(() => input.dialog.visible)
            input.dialog.reject()
            tryVerify(() => !input.dialog.visible)
        }

        function test_typing_data() {
            return [
                { tag: "folder field takes typing", kind: "folder", value: "ab", signals: 2 },
                { tag: "file field does not", kind: "file", value: "", signals: 0 },
            ]
        }
        function test_typing(data) {
            const input = create(data.kind)
            input.control.field.forceActiveFocus()
            keyClick("a")
            keyClick("b")
            compare(input.control.value, data.value)
            compare(input.spy.count, data.signals)
        }
    }
}
