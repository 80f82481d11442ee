/*
 * Holds the strings by which native code loads the dialog's QML and reaches its properties and
 * signals. The compiler cannot check them against the QML, so a property renamed there still
 * compiles here and fails only at run time.
 */
#pragma once

// What native code uses of FlatDialogWindow.qml. The module's names test finds each one.
namespace vell::qt::flat_dialog_window {

inline constexpr char kUrl[] = "qrc:/qt/qml/com/marrowlane/vell_ui/qml/FlatDialogWindow.qml";

inline constexpr char kTitle[] = "title";
inline constexpr char kText[] = "text";
inline constexpr char kType[] = "type";
inline constexpr char kShowCheckbox[] = "showCheckbox";
inline constexpr char kMakeNeverShowSecret[] = "makeNeverShowSecret";
inline constexpr char kLargerWindow[] = "largerWindow";
inline constexpr char kAcknowledgeCheckbox[] = "acknowledgeCheckbox";
inline constexpr char kOkCheckboxString[] = "okCheckboxString";
// Kept by hand: a name added above must be added here too, or code that walks the array misses it.
inline constexpr const char* kProperties[] = {
    kTitle,
    kText,
    kType,
    kShowCheckbox,
    kMakeNeverShowSecret,
    kLargerWindow,
    kAcknowledgeCheckbox,
    kOkCheckboxString,
};

inline constexpr char kCheckboxConfirmed[] = "checkboxConfirmed()";
inline constexpr char kAccepted[] = "accepted()";
inline constexpr const char* kSignals[] = {
    kCheckboxConfirmed,
    kAccepted,
};

} // namespace vell::qt::flat_dialog_window
