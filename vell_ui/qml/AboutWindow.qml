import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T

// The About box: a modal popup centred over rootWindow with the logo, the version, the
// build text, the rights notice and three buttons. Another file places it; open() shows it.
Item {
    id: about

    property var rootWindow: parent
    property string version: "See Installation File for Version Info"
    property string versionIdentifier: ""
    property url logoSource
    // No licence page is published yet; the button stays disabled while this is empty.
    property string linkUrl: ""
    property string copyRight: "© Marrow Lane Services. All rights reserved."
    property var textColor: "#C3C3C3"
    property var innerBorderColor: Qt.lighter(theme.default_bg_color, 1.25)
    property var outerBorderColor: Qt.lighter(theme.default_bg_color, 1.5)
    property var buttonColor: Qt.lighter(theme.default_bg_color, 1.3)
    property var buttonHoverColor: Qt.lighter(theme.default_bg_color, 1.5)
    property var buttonPressedColor: Qt.lighter(theme.default_bg_color, 1.4)
    property var fontColor: "#D3D3D3"
    property string acknowledgments: ""
    property bool showAcknowledgments: true

    signal acknowledgementsClicked()

    function open() {
        popup.active = true
        popup.item.open()
    }

    anchors.fill: parent

    VellTheme { id: theme }

    // Made at the first opening, with its logo: most runs never show it.
    Loader {
        id: popup
        active: false
        sourceComponent: Popup {
            id: aboutPopup
            objectName: "aboutPopup"
            parent: about

            modal: true
            focus: true
            width: 525
            height: content.height + 60
            padding: 30
            margins: 30
            x: ((about.rootWindow ? about.rootWindow.width : about.width) - width) * 0.5
            y: ((about.rootWindow ? about.rootWindow.height : about.height) - height) * 0.5

            onOpened: contentItem.forceActiveFocus()

            T.Overlay.modal: Rectangle { color: "#88000000" }

            background: Rectangle {
                color: theme.default_bg_color
                border.width: 1
                border.color: about.outerBorderColor
                radius: 25

                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 1
                    color: "transparent"
                    border.width: 1
                    border.color: about.innerBorderColor
                    radius: 25
                }
            }

            Column {
                id: content
                objectName: "aboutContent"
                anchors { top: parent.top; left: parent.left; right: parent.right }
                spacing: 15

                Item {
                    width: parent.width
                    height: 125

                    Image {
                        source: about.logoSource
                        anchors.fill: parent
                        smooth: true
                        mipmap: true
                        fillMode: Image.PreserveAspectFit
                    }
                }
                Column {
                    width: parent.width
                    spacing: 2

                    Text {
                        objectName: "versionText"
                        width: parent.width
                        text: qsTr("Version ") + about.version
                        font.pixelSize: 16
                        color: about.textColor
                        horizontalAlignment: Text.AlignLeft
                        verticalAlignment: Text.AlignTop
                    }
                    Text {
                        width: parent.width
                        text: about.versionIdentifier
                        font.pixelSize: 16
                        font.italic: true
                        color: about.textColor
                        horizontalAlignment: Text.AlignLeft
                        verticalAlignment: Text.AlignTop
                    }
                }
                Text {
                    width: parent.width
                    text: about.copyRight
                    font.pixelSize: 12
                    color: about.textColor
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignLeft
                }
                Item {
                    width: parent.width
                    height: buttons.implicitHeight * 1.25

                    Row {
                        id: buttons
                        spacing: 15

                        FlatButton {
                            objectName: "acknowledgmentsButton"
                            text: "Acknowledgments"
                            onClicked: about.acknowledgementsClicked()
                        }
                        FlatButton {
                            objectName: "licenseButton"
                            text: "License Agreement"
                            enabled: about.linkUrl !== ""
                            onClicked: Qt.openUrlExternally(about.linkUrl)
                        }
                        FlatButton {
                            objectName: "closeButton"
                            text: "Close"
                            onClicked: aboutPopup.close()
                        }
                    }
                }
            }
        }
    }
}
