/*
 * Holds the strings by which native code reaches the edit bar: its resource path, property names,
 * signal signatures and object names. They are matched at run time, so a name that differs from
 * the QML still compiles. The arrays repeat the constants for code that goes through them all, so
 * a new constant has to be added to its array as well.
 */
#pragma once

// What native code uses of TimeLineEditorBar.qml (the edit panel's "editBarControl"). The
// timeline's names test finds each one.
namespace vell::qt::time_line_editor_bar {

inline constexpr char kUrl[] = "qrc:/qt/qml/com/marrowlane/musical_ui/qml/TimeLineEditorBar.qml";

// The six right-hand buttons, whose enabled states the edit bar's controller keeps.
inline constexpr char kEditButtonControl[] = "editButtonControl";
inline constexpr char kDeleteButtonControl[] = "deleteButtonControl";
inline constexpr char kUndoButtonControl[] = "undoButtonControl";
inline constexpr char kRedoButtonControl[] = "redoButtonControl";
inline constexpr char kSaveControl[] = "saveControl";
inline constexpr char kShareControl[] = "shareControl";
// Not one of the six buttons, and not read by the edit bar's controller.
inline constexpr char kEnableOsc[] = "enableOsc";
inline constexpr const char* kProperties[] = {
    kEditButtonControl,
    kDeleteButtonControl,
    kUndoButtonControl,
    kRedoButtonControl,
    kSaveControl,
    kShareControl,
    kEnableOsc,
};

// The empty parentheses are part of the signature, so a signal that gains a parameter needs a new
// string here. The first ten belong to the tools; the edit bar's controller connects the last six.
inline constexpr char kCaesuraButton[] = "caesuraButton()";
inline constexpr char kClickButton[] = "clickButton()";
inline constexpr char kCutButton[] = "cutButton()";
inline constexpr char kSkipButton[] = "skipButton()";
inline constexpr char kMarkerButton[] = "markerButton()";
inline constexpr char kRepeatButton[] = "repeatButton()";
inline constexpr char kTempoScaleButton[] = "tempoScaleButton()";
inline constexpr char kTransposeButton[] = "transposeButton()";
inline constexpr char kVampButton[] = "vampButton()";
inline constexpr char kOscButton[] = "oscButton()";
inline constexpr char kEditButton[] = "editButton()";
inline constexpr char kDeleteButton[] = "deleteButton()";
inline constexpr char kUndoButton[] = "undoButton()";
inline constexpr char kRedoButton[] = "redoButton()";
inline constexpr char kSaveButton[] = "saveButton()";
inline constexpr char kShareButton[] = "shareButton()";
// The order differs from kObjectNames, so the two cannot be paired by index: skip is at index 3
// here and at index 5 there.
inline constexpr const char* kSignals[] = {
    kCaesuraButton,
    kClickButton,
    kCutButton,
    kSkipButton,
    kMarkerButton,
    kRepeatButton,
    kTempoScaleButton,
    kTransposeButton,
    kVampButton,
    kOscButton,
    kEditButton,
    kDeleteButton,
    kUndoButton,
    kRedoButton,
    kSaveButton,
    kShareButton,
};

// The buttons in the bar's order: the ten tools, then the six right-hand ones.
inline constexpr const char* kObjectNames[] = {
    "caesuraToolButton",
    "clickToolButton",
    "cutToolButton",
    "markerToolButton",
    "repeatToolButton",
    "skipToolButton",
    "tempoToolButton",
    "transposeToolButton",
    "vampToolButton",
    "oscToolButton",
    "editEventButton",
    "deleteEventButton",
    "undoEditButton",
    "redoEditButton",
    "saveEditsButton",
    "shareEditsButton",
};

} // namespace vell::qt::time_line_editor_bar
