/*
 * Holds the strings for loading the input window from its resource URL and for reaching its
 * properties and signals by name. Each property and signal name is declared once and then repeated
 * in an array, so that a loop can go through them.
 */
#pragma once

// What native code uses of FlatInputWindow.qml. The module's names test finds each one.
namespace vell::qt::flat_input_window {

// Loaded by URL: module-and-type loading needs a newer Qt.
inline constexpr char kUrl[] = "qrc:/qt/qml/com/marrowlane/vell_ui/qml/FlatInputWindow.qml";

inline constexpr char kTitle[] = "title";
inline constexpr char kText[] = "text";
inline constexpr char kType[] = "type";
inline constexpr char kValue[] = "value";
inline constexpr char kShowConfirmation[] = "showConfirmation";
inline constexpr char kConfirmationPreamble[] = "confirmationPreamble";
inline constexpr char kConfirmationText[] = "confirmationText";
inline constexpr char kEscToNegate[] = "escToNegate";
inline constexpr char kAcceptButtonText[] = "acceptButtonText";
inline constexpr char kCancelButtonText[] = "cancelButtonText";
inline constexpr char kNegateButtonText[] = "negateButtonText";
inline constexpr char kShowNegateButton[] = "showNegateButton";
inline constexpr char kShowInputField[] = "showInputField";
inline constexpr char kVisible[] = "visible";
inline constexpr const char* kProperties[] = {
    kTitle,
    kText,
    kType,
    kValue,
    kShowConfirmation,
    kConfirmationPreamble,
    kConfirmationText,
    kEscToNegate,
    kAcceptButtonText,
    kCancelButtonText,
    kNegateButtonText,
    kShowNegateButton,
    kShowInputField,
    kVisible,
};

// The empty parentheses are part of the signature: these signals carry no arguments, so a receiver
// has to read any typed text from the window itself.
inline constexpr char kAccepted[] = "accepted()";
inline constexpr char kCancelled[] = "cancelled()";
inline constexpr char kNegated[] = "negated()";
// The three are separate signals, so an owner connected only to accepted() is not told of the
// others.
inline constexpr const char* kSignals[] = {
    kAccepted,
    kCancelled,
    kNegated,
};

} // namespace vell::qt::flat_input_window
