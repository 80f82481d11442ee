import QtQuick

// The window of a skip: its range.
// OK sends the change request when an existing event is edited, else the create request.
RangeNumberTool {
    signal createSkipRequest(var startBar, var startBeat, var endBar, var endBeat)
    signal changeSkipRequest(var startBar, var startBeat, var endBar, var endBeat)
    signal skipToolClosing()

    title: isEdit ? "Edit Skip" : "Create Skip"
    hasNumber: false
    showsEventId: true

    onRangeConfirmed: (startBar, startBeat, endBar, endBeat) => {
        if (isEdit)
            changeSkipRequest(startBar, startBeat, endBar, endBeat)
        else
            createSkipRequest(startBar, startBeat, endBar, endBeat)
    }
    onWindowClosing: skipToolClosing()
}
