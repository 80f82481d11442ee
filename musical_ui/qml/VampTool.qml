import QtQuick

// The window of a vamp: its range and its count, "∞" (count 0) for an endless vamp.
// OK sends the change request when an existing event is edited, else the create request.
RangeNumberTool {
    signal createVampRequest(string startBar, int startBeat, string endBar, int endBeat, int count)
    signal changeVampRequest(string startBar, int startBeat, string endBar, int endBeat, int count)
    signal vampToolClosing()

    title: isEdit ? "Edit Vamp" : "Create Vamp"
    numberLabel: "Vamp Count"
    from: 0
    to: 500
    defaultValue: "∞"
    endlessAtFrom: true
    validatesOnEdit: true
    showsEventId: true

    onRangeConfirmed: (startBar, startBeat, endBar, endBeat) => {
        if (isEdit)
            changeVampRequest(startBar, parseInt(startBeat), endBar, parseInt(endBeat), intValue)
        else
            createVampRequest(startBar, parseInt(startBeat), endBar, parseInt(endBeat), intValue)
    }
    onWindowClosing: vampToolClosing()
}
