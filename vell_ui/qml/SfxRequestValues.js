.pragma library

// What the sound-effect tool windows put into their requests. The host checks ranges.

// Seconds as typed, read as parseFloat reads them ("2s" is 2, "-1" is -1), in whole
// milliseconds truncated toward zero; text that does not start with a number is 0.
function fadeMilliseconds(text) {
    const seconds = parseFloat(text)
    return isNaN(seconds) ? 0 : Math.trunc(seconds * 1000)
}

// The volume slider shows its position as 25 × ln(position) dB; requests carry that level
// as a linear gain: 1.0 at 0 dB, 0.0001 at -80 dB.
function gainOfPosition(position) {
    return Math.pow(10, 25 * Math.log(position) / 20)
}

// The entry of the output-path box that a name stands for: the one whose path_id is the
// name, since requests carry path_id; else the one whose path_name is; else -1.
function outputPathIndexOf(box, name) {
    for (let i = 0; i < box.count; ++i) {
        if (String(box.valueAt(i)) === name)
            return i
    }
    for (let i = 0; i < box.count; ++i) {
        if (box.comboControl.textAt(i) === name)
            return i
    }
    return -1
}

// A combo box's current value for a request: empty while nothing is chosen.
function textOrEmpty(value) {
    return value === undefined || value === null ? "" : String(value)
}
