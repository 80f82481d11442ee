import QtQuick

// The window of a cut: the range left out.
// OK sends the change request when an existing event is edited, else the create request.
RangeNumberTool {
    signal createCutRequest(var startBar, var startBeat, var endBar, var endBeat)
    signal changeCutRequest(var startBar, var startBeat, var endBar, var endBeat)
    signal cutToolClosing()

    title: isEdit ? "Edit Cut" : "Create Cut"
    hasNumber: false

    onRangeConfirmed: (startBar, startBeat, endBar, endBeat) => {
        if (isEdit)
            changeCutRequest(startBar, startBeat, endBar, endBeat)
        else
            createCutRequest(startBar, startBeat, endBar, endBeat)
    }
    onWindowClosing: cutToolClosing()
}
