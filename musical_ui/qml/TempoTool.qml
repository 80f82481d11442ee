import QtQuick

// The window of a tempo scaling: its range and the percentage of the written tempo.
// OK sends the change request when an existing event is edited, else the create request.
RangeNumberTool {
    signal createTempoRequest(string startBar, int startBeat, string endBar, int endBeat, int count)
    signal changeTempoRequest(string startBar, int startBeat, string endBar, int endBeat, int count)
    signal tempoToolClosing()

    title: isEdit ? "Edit Tempo Scale" : "Scale Tempo"
    showSelectAll: true
    numberLabel: "Percent Change"
    from: 50
    to: 200
    defaultValue: 100
    numberWidth: 100
    validatesOnEdit: true

    onRangeConfirmed: (startBar, startBeat, endBar, endBeat) => {
        if (isEdit)
            changeTempoRequest(startBar, parseInt(startBeat), endBar, parseInt(endBeat), intValue)
        else
            createTempoRequest(startBar, parseInt(startBeat), endBar, parseInt(endBeat), intValue)
    }
    onWindowClosing: tempoToolClosing()
}
