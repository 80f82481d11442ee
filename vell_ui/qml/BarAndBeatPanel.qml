import QtQuick
import QtQuick.Controls.Basic

// The pickers of an event's position: in bar and beat, optionally out bar and beat and
// the micro-shift sliders. The tool controllers find the four combo boxes by object name.
// It reads the theme of the file that places it, under the id theme.
Item {
    id: panel

    property int panelWidth: parent ? parent.width : 0
    property int panelHeight: content.implicitHeight
    // The left margin stands for both sides and the top margin for top and bottom.
    property int leftMargin: 0
    property int topMargin: 0
    property int rightMargin: anchors.rightMargin
    property int bottomMargin: anchors.bottomMargin
    property bool hasDuration: true
    property bool hasMicroshift: false
    property bool showSelectAll: false
    property int inMinMicroshift: 0
    property int inMaxMicroshift: 1
    property int outMinMicroshift: 0
    property int outMaxMicroshift: 1
    property alias comboBoxWidth: inBarBox.width
    property alias inBar: inBarBox.displayText
    property alias outBar: outBarBox.displayText
    property alias inBeat: inBeatBox.displayText
    property alias outBeat: outBeatBox.displayText
    property alias inShift: inShiftSlider.value
    property alias outShift: outShiftSlider.value
    property alias inMicroshiftValue: inShiftSlider.value
    property alias outMicroshiftValue: outShiftSlider.value
    property alias inShiftEnabled: inShiftSlider.enabled
    property alias inBarModel: inBarBox.model

    signal inBarInputChanged()
    signal outBarInputChanged()
    signal inBeatInputChanged()
    signal outBeatInputChanged()
    signal inBeatInputUpdateRequest(var index)
    signal outBeatInputUpdateRequest(var index)
    signal pressEnter()

    // The beat lists are not refilled for the bars chosen here: no update request.
    function selectAll() {
        inBarBox.currentIndex = 0
        outBarBox.currentIndex = outBarBox.count - 1
        inBeatBox.currentIndex = 0
        outBeatBox.currentIndex = outBeatBox.count - 1
    }

    function setInMicroshiftMinMax(minValue, maxValue) {
        inMinMicroshift = minValue
        inMaxMicroshift = maxValue
    }

    function setOutMicroshiftMinMax(minValue, maxValue) {
        outMinMicroshift = minValue
        outMaxMicroshift = maxValue
    }

    width: panelWidth
    height: panelHeight
    anchors.leftMargin: leftMargin
    anchors.rightMargin: leftMargin
    anchors.topMargin: topMargin
    anchors.bottomMargin: topMargin

    Column {
        id: content
        spacing: 15

        Row {
            spacing: 10

            Column {
                objectName: "barColumn"
                width: 100

                Text {
                    text: panel.hasDuration ? qsTr("In Bar") : qsTr("Bar")
                    font: theme.default_font
                    color: theme.default_text_color
                }
                CustomComboBox {
                    id: inBarBox
                    objectName: "inBarInput"
                    width: parent.width
                    textRole: "bar"
                    onCurrentIndexChanged: panel.inBarInputChanged()
                    onActivated: (index) => panel.inBeatInputUpdateRequest(index)
                    onEnterPressed: panel.pressEnter()
                }
                Text {
                    topPadding: 10
                    text: qsTr("Out Bar")
                    font: theme.default_font
                    color: theme.default_text_color
                    visible: panel.hasDuration
                }
                CustomComboBox {
                    id: outBarBox
                    objectName: "outBarInput"
                    width: parent.width
                    textRole: "bar"
                    visible: panel.hasDuration
                    onCurrentIndexChanged: panel.outBarInputChanged()
                    onActivated: (index) => panel.outBeatInputUpdateRequest(index)
                    onEnterPressed: panel.pressEnter()
                }
            }

            Column {
                objectName: "beatColumn"
                width: 100

                Text {
                    text: panel.hasDuration ? qsTr("In Beat") : qsTr("Beat")
                    font: theme.default_font
                    color: theme.default_text_color
                }
                CustomComboBox {
                    id: inBeatBox
                    objectName: "inBeatInput"
                    width: parent.width
                    onCurrentIndexChanged: panel.inBeatInputChanged()
                    onEnterPressed: panel.pressEnter()
                }
                Text {
                    topPadding: 10
                    text: qsTr("Out Beat")
                    font: theme.default_font
                    color: theme.default_text_color
                    visible: panel.hasDuration
                }
                CustomComboBox {
                    id: outBeatBox
                    objectName: "outBeatInput"
                    width: parent.width
                    valueRole: "beats"
                    visible: panel.hasDuration
                    onCurrentIndexChanged: panel.outBeatInputChanged()
                    onEnterPressed: panel.pressEnter()
                }
            }

            Column {
                objectName: "microshiftColumn"
                width: 100

                Text {
                    text: panel.hasDuration ? qsTr("In Shift") : qsTr("Microshift")
                    font: theme.default_font
                    color: theme.default_text_color
                    visible: panel.hasMicroshift
                }
                VellCustomSlider {
                    id: inShiftSlider
                    objectName: "inShiftSlider"
                    width: 150
                    from: panel.inMinMicroshift
                    to: panel.inMaxMicroshift
                    value: 0
                    showZeroMark: false
                    visible: panel.hasMicroshift

                    VellToolTip {
                        objectName: "inShiftToolTip"
                        delay: 500
                        visible: inShiftSlider.hovered || inShiftSlider.activeFocus
                        text: "Value: " + inShiftSlider.value.toFixed(0)
                    }
                }
                Text {
                    topPadding: 10
                    text: qsTr("Out Microshift")
                    font: theme.default_font
                    color: theme.default_text_color
                    visible: panel.hasDuration && panel.hasMicroshift
                }
                VellCustomSlider {
                    id: outShiftSlider
                    objectName: "outShiftSlider"
                    width: 150
                    from: panel.outMinMicroshift
                    to: panel.outMaxMicroshift
                    value: 0
                    showZeroMark: false
                    visible: panel.hasDuration && panel.hasMicroshift
                }
            }
        }

        FlatButton {
            objectName: "selectAllButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 130
            height: 30
            text: "Select All"
            visible: panel.showSelectAll
            onClicked: panel.selectAll()
        }
    }
}
