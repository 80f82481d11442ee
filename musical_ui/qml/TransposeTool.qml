import QtQuick

// The window of a transposition: its range and the half steps.
// OK sends the change request when an existing event is edited, else the create request.
RangeNumberTool {
    signal createTransposeRequest(string startBar, int startBeat, string endBar, int endBeat, int count)
    signal changeTransposeRequest(string startBar, int startBeat, string endBar, int endBeat, int count)
    signal transposeToolClosing()

    title: isEdit ? "Edit Transposition" : "Transpose Key"
    showSelectAll: true
    numberLabel: "Half Steps"
    from: -6
    to: 6
    defaultValue: 0
    numberInputWidth: 50
    validatesOnEdit: true
    keepsTextThatIsNoNumber: true

    onRangeConfirmed: (startBar, startBeat, endBar, endBeat) => {
        if (isEdit)
            changeTransposeRequest(startBar, parseInt(startBeat), endBar, parseInt(endBeat), intValue)
        else
            createTransposeRequest(startBar, parseInt(startBeat), endBar, parseInt(endBeat), intValue)
    }
    onWindowClosing: transposeToolClosing()
}
