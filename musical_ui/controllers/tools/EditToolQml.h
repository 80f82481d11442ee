/*
 * Holds the names through which the C++ tool controllers reach their QML windows, so that each
 * string is written in one place. EditToolController uses the common names and hands a tool's
 * kCreate, kChange and kClosing to the connections, while the kProperties and kSignals arrays
 * gather the same names for checks that walk them. These strings are resolved only at run time, so
 * a rename in QML has to be repeated here, and a new name belongs in its array as well.
 */
#pragma once

// What the edit tool controllers use of their windows: each window's URL, the properties
// they set or read and the signals they connect. The bar and beat choosers are named in
// vell_ui/BarAndBeatPanelQml.h. The tools' names test loads every window and finds each one.
namespace vell::qt::edit_tool {

// Properties of every window (the EditTool frame and the tool windows).
inline constexpr char kIsEdit[] = "isEdit";
// Works in both directions: the controller writes a suggested or existing id, and WindowEventId
// reads it back for a new event.
inline constexpr char kEventId[] = "eventId";
inline constexpr char kVisible[] = "visible";
inline constexpr const char* kCommonProperties[] = {kIsEdit, kEventId, kVisible};

// Properties some windows have.
inline constexpr char kIntValue[] = "intValue";
// Written together with intValue by SetIntValue, even for windows that do not list it.
inline constexpr char kValue[] = "value";
inline constexpr char kStrValue[] = "strValue";
// UpdateShiftRange writes these four as a set, the limits before the value.
inline constexpr char kInShift[] = "inShift";
inline constexpr char kInShiftMin[] = "inShiftMin";
inline constexpr char kInShiftMax[] = "inShiftMax";
inline constexpr char kInShiftEnabled[] = "inShiftEnabled";
inline constexpr char kToolNote[] = "toolNote";
inline constexpr char kClickCountModel[] = "clickCountModel";
inline constexpr char kClickCountIndex[] = "clickCountIndex";
inline constexpr char kNetworkModel[] = "networkModel";
inline constexpr char kNetworkCurrentIndex[] = "networkCurrentIndex";

// Signals of every window, from the frame.
inline constexpr char kInBarChanged[] = "inBarChanged()";
// Both lead to the same slot, inBarBeatChanged_, which reads the choosers itself because the
// signals carry no arguments. Signatures are in Qt's normalised form, without spaces, parameter
// names or const references.
inline constexpr char kInBeatChanged[] = "inBeatChanged()";
inline constexpr const char* kCommonSignals[] = {kInBarChanged, kInBeatChanged};

// Joins two adjacent string literals, so the argument must be a literal file name and not a
// variable. The macro is undefined at the end of the header to keep it from leaking into files
// that include it.
#define VELL_EDIT_TOOL_URL(file) "qrc:/qt/qml/com/marrowlane/musical_ui/qml/" file

namespace caesura {
inline constexpr char kUrl[] = VELL_EDIT_TOOL_URL("CaesuraTool.qml");
inline constexpr char kCreate[] = "createCaesuraRequest(QVariant,QVariant,double)";
inline constexpr char kChange[] = "changeCaesuraRequest(QVariant,QVariant,double)";
inline constexpr char kClosing[] = "caesuraToolClosing()";
// Lists the shift names that SetInShiftMin and UpdateShiftRange write; a window using those
// methods needs all four.
inline constexpr const char* kProperties[] = {kInShift, kInShiftMin, kInShiftMax, kInShiftEnabled, kToolNote};
inline constexpr const char* kSignals[] = {kCreate, kChange, kClosing};
} // namespace caesura

namespace click {
inline constexpr char kUrl[] = VELL_EDIT_TOOL_URL("ClickTool.qml");
// The parameters follow onClickCreationRequest: start bar, start beat, end bar, end beat and
// count. Bars travel as text, beats as numbers.
inline constexpr char kCreate[] = "createClickRequest(QString,int,QString,int,int)";
inline constexpr char kChange[] = "changeClickRequest(QString,int,QString,int,int)";
inline constexpr char kClosing[] = "clickToolClosing()";
// ConnectWindow takes only the create, change and closing signals, so this fourth one needs a
// connection of its own.
inline constexpr char kUpdateAvailableClicks[] = "updateAvailableClicks()";
inline constexpr const char* kProperties[] = {kIntValue, kClickCountModel, kClickCountIndex};
inline constexpr const char* kSignals[] = {kCreate, kChange, kClosing, kUpdateAvailableClicks};
} // namespace click

namespace cut {
inline constexpr char kUrl[] = VELL_EDIT_TOOL_URL("CutTool.qml");
// All four values are QVariants, which the cut controller converts itself: bars with toString,
// beats with toInt.
inline constexpr char kCreate[] = "createCutRequest(QVariant,QVariant,QVariant,QVariant)";
inline constexpr char kChange[] = "changeCutRequest(QVariant,QVariant,QVariant,QVariant)";
inline constexpr char kClosing[] = "cutToolClosing()";
// C++ has no arrays of length zero, so a window without properties of its own repeats a common
// one.
inline constexpr const char* kProperties[] = {kIsEdit};
inline constexpr const char* kSignals[] = {kCreate, kChange, kClosing};
} // namespace cut

namespace marker {
inline constexpr char kUrl[] = VELL_EDIT_TOOL_URL("MarkerTool.qml");
inline constexpr char kCreate[] = "createMarkerRequest(QString,int,QString)";
inline constexpr char kChange[] = "changeMarkerRequest(QString,int,QString)";
inline constexpr char kClosing[] = "markerToolClosing()";
inline constexpr const char* kProperties[] = {kStrValue};
inline constexpr const char* kSignals[] = {kCreate, kChange, kClosing};
} // namespace marker

namespace skip {
inline constexpr char kUrl[] = VELL_EDIT_TOOL_URL("SkipTool.qml");
// Has the same parameter types as the cut requests, so its slots must take four QVariants too.
inline constexpr char kCreate[] = "createSkipRequest(QVariant,QVariant,QVariant,QVariant)";
inline constexpr char kChange[] = "changeSkipRequest(QVariant,QVariant,QVariant,QVariant)";
inline constexpr char kClosing[] = "skipToolClosing()";
inline constexpr const char* kProperties[] = {kIsEdit};
inline constexpr const char* kSignals[] = {kCreate, kChange, kClosing};
} // namespace skip

namespace vamp {
inline constexpr char kUrl[] = VELL_EDIT_TOOL_URL("VampTool.qml");
inline constexpr char kCreate[] = "createVampRequest(QString,int,QString,int,int)";
inline constexpr char kChange[] = "changeVampRequest(QString,int,QString,int,int)";
inline constexpr char kClosing[] = "vampToolClosing()";
inline constexpr const char* kProperties[] = {kIntValue, kValue};
inline constexpr const char* kSignals[] = {kCreate, kChange, kClosing};
} // namespace vamp

namespace osc {
inline constexpr char kUrl[] = VELL_EDIT_TOOL_URL("OscTool.qml");
// These names do not mention the tool, unlike those of the other windows. They cannot clash, since
// each signal is connected on its own window object and the constants sit in separate namespaces.
inline constexpr char kCreate[] = "createRequest(QString,int,QString,QString,double)";
inline constexpr char kChange[] = "changeRequest(QString,int,QString,QString,double)";
inline constexpr char kClosing[] = "toolClosing()";
// Combines the text property that SetStrValue writes with the four shift names.
inline constexpr const char* kProperties[] = {kStrValue,   kNetworkModel, kNetworkCurrentIndex, kInShift,
                                              kInShiftMin, kInShiftMax,   kInShiftEnabled};
inline constexpr const char* kSignals[] = {kCreate, kChange, kClosing};
} // namespace osc

namespace transpose {
inline constexpr char kUrl[] = VELL_EDIT_TOOL_URL("TransposeTool.qml");
// Transpose, tempo, repeat and vamp requests share the parameter types of the click request, so a
// slot of the wrong tool would still fit by type; only the names keep them apart.
inline constexpr char kCreate[] = "createTransposeRequest(QString,int,QString,int,int)";
inline constexpr char kChange[] = "changeTransposeRequest(QString,int,QString,int,int)";
inline constexpr char kClosing[] = "transposeToolClosing()";
inline constexpr const char* kProperties[] = {kIntValue, kValue};
inline constexpr const char* kSignals[] = {kCreate, kChange, kClosing};
} // namespace transpose

namespace tempo {
inline constexpr char kUrl[] = VELL_EDIT_TOOL_URL("TempoTool.qml");
inline constexpr char kCreate[] = "createTempoRequest(QString,int,QString,int,int)";
inline constexpr char kChange[] = "changeTempoRequest(QString,int,QString,int,int)";
inline constexpr char kClosing[] = "tempoToolClosing()";
inline constexpr const char* kProperties[] = {kIntValue, kValue};
inline constexpr const char* kSignals[] = {kCreate, kChange, kClosing};
} // namespace tempo

namespace repeat {
inline constexpr char kUrl[] = VELL_EDIT_TOOL_URL("RepeatTool.qml");
inline constexpr char kCreate[] = "createRepeatRequest(QString,int,QString,int,int)";
inline constexpr char kChange[] = "changeRepeatRequest(QString,int,QString,int,int)";
inline constexpr char kClosing[] = "repeatToolClosing()";
inline constexpr const char* kProperties[] = {kIntValue, kValue};
inline constexpr const char* kSignals[] = {kCreate, kChange, kClosing};
} // namespace repeat

#undef VELL_EDIT_TOOL_URL

} // namespace vell::qt::edit_tool
