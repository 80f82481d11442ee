import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import com.marrowlane.vell_ui

// A start position by bar and beat, optionally an end position, and a "Select All"
// button. It reads the theme of the window that places it, under the name theme.
Item {
    id: selector

    property bool hasOut: false
    property bool showSelectAll: true
    readonly property alias inBar: inBarBox.currentValue
    readonly property alias inBeat: inBeatBox.currentValue
    readonly property alias outBar: outBarBox.currentValue
    readonly property alias outBeat: outBeatBox.currentValue
    property var barList: ["hello", "love", "wait"]
    readonly property alias inBarControl: inBarBox
    readonly property alias outBarControl: outBarBox

    signal selectAll()
    signal changedStartBarIndex(int index)
    // Declared for the selector's users; nothing here emits it.
    signal changedEndBarIndex(int index)

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        spacing: 10

        GridLayout {
            objectName: "grid"
            columns: selector.hasOut ? 4 : 2

            Text {
                text: selector.hasOut ? qsTr("In Bar") : qsTr("Bar")
                font: theme.default_font
                color: theme.default_text_color
            }
            Text {
                text: selector.hasOut ? qsTr("In Beat") : qsTr("Beat")
                font: theme.default_font
                color: theme.default_text_color
            }
            Text {
                text: qsTr("Out Bar")
                font: theme.default_font
                color: theme.default_text_color
                visible: selector.hasOut
            }
            Text {
                text: qsTr("Out Beat")
                font: theme.default_font
                color: theme.default_text_color
                visible: selector.hasOut
            }

            CustomComboBox {
                id: inBarBox
                objectName: "inBarBox"
                Layout.preferredWidth: 64
                model: selector.barList
                onCurrentIndexChanged: selector.changedStartBarIndex(currentIndex)
            }
            CustomComboBox {
                id: inBeatBox
                objectName: "inBeatBox"
                Layout.preferredWidth: 64
            }
            CustomComboBox {
                id: outBarBox
                objectName: "outBarBox"
                Layout.preferredWidth: 64
                model: selector.barList
                visible: selector.hasOut
            }
            CustomComboBox {
                id: outBeatBox
                objectName: "outBeatBox"
                Layout.preferredWidth: 64
                visible: selector.hasOut
            }
        }

        FlatButton {
            objectName: "selectAllButton"
            text: qsTr("Select All")
            implicitWidth: 150
            Layout.alignment: Qt.AlignHCenter
            visible: selector.showSelectAll && selector.hasOut
            onClicked: selector.selectAll()
        }
    }
}
