import QtQuick

// The window of a repeat: its range and how often it plays.
// OK sends the change request when an existing event is edited, else the create request.
RangeNumberTool {
    signal createRepeatRequest(string startBar, int startBeat, string endBar, int endBeat, int count)
    signal changeRepeatRequest(string startBar, int startBeat, string endBar, int endBeat, int count)
    signal repeatToolClosing()

    title: isEdit ? "Edit Repeat" : "Create Repeat"
    numberLabel: "Repeat Count"
    from: 1
    to: 500
    defaultValue: '2'

    onRangeConfirmed: (startBar, startBeat, endBar, endBeat) => {
        if (isEdit)
            changeRepeatRequest(startBar, parseInt(startBeat), endBar, parseInt(endBeat), intValue)
        else
            createRepeatRequest(startBar, parseInt(startBeat), endBar, parseInt(endBeat), intValue)
    }
    onWindowClosing: repeatToolClosing()
}
