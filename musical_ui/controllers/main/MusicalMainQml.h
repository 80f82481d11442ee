/*
 * Keeps, as compile-time strings, the names by which C++ reaches into the main window's QML.
 * Properties and objects are bare names, while signals and functions are signatures with their
 * argument types. Arrays of pointers gather the constants by kind, so that a check can walk a
 * whole kind without knowing the single names. Qt resolves such strings at run time, so the
 * compiler notices no mismatch with the QML. A member renamed in QML needs its string changed
 * here, and a new constant needs an entry in its array too.
 */
#pragma once

// What native code uses of MusicalMain.qml: the window's properties, functions and
// signals, and the objects inside it that are reached by name. The window's names test
// finds each one.
namespace vell::qt::musical_main {

// A path inside the compiled-in resources: the /qt/qml prefix, the QML module's dotted name
// written as folders, then the file's place in the module. Moving the file or renaming the module
// changes it.
inline constexpr char kUrl[] = "qrc:/qt/qml/com/marrowlane/musical_ui/qml/MusicalMain.qml";

// Initial properties
inline constexpr char kShowAlbumArtImage[] = "showAlbumArtImage";
inline constexpr char kShowFade[] = "showFade";

// Properties set or read by the controller and the player-event bridge
inline constexpr char kShowMixer[] = "showMixer";
inline constexpr char kShowScore[] = "showScore";
inline constexpr char kCornerLogoSource[] = "cornerLogoSource";
inline constexpr char kAboutWindow[] = "aboutWindow";
inline constexpr char kMenu[] = "menu";
// Spelled without a final d, unlike the menu item's own property oscEnabled, so the two constants
// are not interchangeable.
inline constexpr char kOscEnable[] = "oscEnable";
// The menu item has the same words in another order, baseExportName.
inline constexpr char kExportBaseName[] = "exportBaseName";
// visible and title belong to Qt's window class itself, so the QML need not declare them.
inline constexpr char kVisible[] = "visible";
inline constexpr char kTitle[] = "title";
// Holds an object: the functions in kTimelineFunctions are called on this property's value, not on
// the window, so the property has to be read first. statusBannerControl and kBannerFunctions work
// the same way.
inline constexpr char kTimelineControl[] = "timelineControl";
inline constexpr char kEditPanelControl[] = "editPanelControl";
inline constexpr char kScoreControl[] = "scoreControl";
inline constexpr char kMixerControl[] = "mixerControl";
inline constexpr char kMarkerListControl[] = "markerListControl";
inline constexpr char kEventListControl[] = "eventListControl";
inline constexpr char kStatusBannerControl[] = "statusBannerControl";
inline constexpr char kAlbumArtImageUrl[] = "albumArtImageUrl";
inline constexpr char kHighlightContinueButton[] = "highlightContinueButton";
inline constexpr char kKey[] = "key";
inline constexpr char kTempo[] = "tempo";
inline constexpr char kMeter[] = "meter";
inline constexpr char kTranspose[] = "transpose";
inline constexpr char kTempoScale[] = "tempoScale";
inline constexpr char kBeat[] = "beat";
inline constexpr char kMeasure[] = "measure";
inline constexpr char kSongTitle[] = "songTitle";
inline constexpr char kFlowControlLabel[] = "flowControlLabel";
inline constexpr char kFlowControlValue[] = "flowControlValue";
inline constexpr char kFlowControlBackgroundColor[] = "flowControlBackgroundColor";
inline constexpr char kVolumeLevelPercent[] = "volumeLevelPercent";
// QObject::setProperty with an undeclared name adds a dynamic property and returns false without
// raising an error, so a misspelt name would leave the QML silently unchanged. A constant missing
// from this array escapes whatever walks it.
inline constexpr const char* kProperties[] = {
    kShowAlbumArtImage,
    kShowFade,
    kShowMixer,
    kShowScore,
    kCornerLogoSource,
    kAboutWindow,
    kMenu,
    kOscEnable,
    kExportBaseName,
    kVisible,
    kTitle,
    kTimelineControl,
    kEditPanelControl,
    kScoreControl,
    kMixerControl,
    kMarkerListControl,
    kEventListControl,
    kStatusBannerControl,
    kAlbumArtImageUrl,
    kHighlightContinueButton,
    kKey,
    kTempo,
    kMeter,
    kTranspose,
    kTempoScale,
    kBeat,
    kMeasure,
    kSongTitle,
    kFlowControlLabel,
    kFlowControlValue,
    kFlowControlBackgroundColor,
    kVolumeLevelPercent,
};

// Signals of the window toward the controller
inline constexpr char kPlay[] = "play()";
inline constexpr char kStop[] = "stop()";
inline constexpr char kPause[] = "pause()";
// The argument list is part of the name: "fade()" would not match a signal that takes an int.
// Several types are written without a space after the comma, as in "skipButtonPressed(int,int)",
// which is Qt's normalized form.
inline constexpr char kFade[] = "fade(int)";
inline constexpr char kContinueFlow[] = "continueFlow()";
inline constexpr char kNextSong[] = "nextSong()";
inline constexpr char kPrevSong[] = "prevSong()";
// The bar travels as text, not as an int. The outcome goes the other way through a signal of its
// own, jumpToBarResult(bool).
inline constexpr char kJumpToBar[] = "jumpToBar(QString)";
inline constexpr char kChangelogManagerOpened[] = "changelogManagerOpened()";
inline constexpr char kOutputPathsOpened[] = "outputPathsOpened()";
inline constexpr char kGetLatestLogClicked[] = "getLatestLogClicked()";
inline constexpr char kExportChangelogClicked[] = "exportChangelogClicked(QUrl)";
inline constexpr char kCaesuraButtonPressed[] = "caesuraButtonPressed(int)";
inline constexpr char kMarkerButtonPressed[] = "markerButtonPressed(int)";
inline constexpr char kOscButtonPressed[] = "oscButtonPressed(int)";
inline constexpr char kSkipButtonPressed[] = "skipButtonPressed(int,int)";
inline constexpr char kVampButtonPressed[] = "vampButtonPressed(int,int)";
inline constexpr char kCutButtonPressed[] = "cutButtonPressed(int,int)";
inline constexpr char kTransposeButtonPressed[] = "transposeButtonPressed(int,int)";
inline constexpr char kTempoButtonPressed[] = "tempoButtonPressed(int,int)";
inline constexpr char kRepeatButtonPressed[] = "repeatButtonPressed(int,int)";
inline constexpr char kClickButtonPressed[] = "clickButtonPressed(int,int)";
// Carries no index, so a receiver has to read the current song separately.
inline constexpr char kSongIndexChanged[] = "songIndexChanged()";
// Comes from Qt's own window class. The event is passed by pointer so that a receiver can refuse
// the close by clearing its accepted property.
inline constexpr char kClosing[] = "closing(QQuickCloseEvent*)";
// Signals of the window that the controller's signals feed
inline constexpr char kPlayStarted[] = "playStarted()";
// Easily confused with stop(): that one is the request leaving the window, this one the report
// coming in.
inline constexpr char kStopped[] = "stopped()";
inline constexpr char kPaused[] = "paused()";
inline constexpr char kFading[] = "fading()";
inline constexpr char kJumpToBarResult[] = "jumpToBarResult(bool)";
// Both directions share this array, because a signal is looked up the same way whether native code
// listens to it or feeds it.
inline constexpr const char* kSignals[] = {
    kPlay,
    kStop,
    kPause,
    kFade,
    kContinueFlow,
    kNextSong,
    kPrevSong,
    kJumpToBar,
    kChangelogManagerOpened,
    kOutputPathsOpened,
    kGetLatestLogClicked,
    kExportChangelogClicked,
    kCaesuraButtonPressed,
    kMarkerButtonPressed,
    kOscButtonPressed,
    kSkipButtonPressed,
    kVampButtonPressed,
    kCutButtonPressed,
    kTransposeButtonPressed,
    kTempoButtonPressed,
    kRepeatButtonPressed,
    kClickButtonPressed,
    kSongIndexChanged,
    kClosing,
    kPlayStarted,
    kStopped,
    kPaused,
    kFading,
    kJumpToBarResult,
};

// QML functions of the window, by method signature (QML arguments are QVariant)
inline constexpr char kStartJumpToBar[] = "startJumpToBar()";
// The argument has to be handed over as a QVariant; a bare int would not match this signature.
inline constexpr char kSetSelectionStart[] = "setSelectionStart(QVariant)";
inline constexpr char kSetSelectionEnd[] = "setSelectionEnd(QVariant)";
// A signature leaves out the return type. An untyped QML function gives its result back as a
// QVariant.
inline constexpr char kGetSelectionStart[] = "getSelectionStart()";
inline constexpr char kGetSelectionEnd[] = "getSelectionEnd()";
inline constexpr const char* kFunctions[] = {
    kStartJumpToBar,
    kSetSelectionStart,
    kSetSelectionEnd,
    kGetSelectionStart,
    kGetSelectionEnd,
};

// QML functions of the status banner (statusBannerControl)
inline constexpr char kHighlightMidiNotice[] = "highlightMidiNotice()";
inline constexpr char kHighlightOscNotice[] = "highlightOscNotice()";
inline constexpr char kHighlightOscOutgoingNotice[] = "highlightOscOutgoingNotice()";
inline constexpr const char* kBannerFunctions[] = {
    kHighlightMidiNotice,
    kHighlightOscNotice,
    kHighlightOscOutgoingNotice,
};

// QML functions of the timeline (timelineControl)
inline constexpr char kZoomin[] = "zoomin(QVariant,QVariant)";
// Lower case throughout, like zoomin, whereas the menu item's signals are zoomIn() and zoomOut().
// QML names are case-sensitive.
inline constexpr char kZoomout[] = "zoomout(QVariant,QVariant)";
inline constexpr const char* kTimelineFunctions[] = {
    kZoomin,
    kZoomout,
};

// The edit bar inside the edit panel, reached by object name, and its signals
inline constexpr char kEditBar[] = "editBar";
// A signal in spite of its name: the parentheses mark a signature, while prevButton and the other
// object names have none.
inline constexpr char kSaveButton[] = "saveButton()";
inline constexpr char kShareButton[] = "shareButton()";
inline constexpr const char* kEditBarSignals[] = {
    kSaveButton,
    kShareButton,
};

// Objects that tests reach by name
inline constexpr char kPrevButton[] = "prevButton";
inline constexpr char kNextButton[] = "nextButton";
inline constexpr char kStopButton[] = "stopButton";
inline constexpr char kPlayButton[] = "playButton";
inline constexpr char kPauseButton[] = "pauseButton";
inline constexpr char kContinueButton[] = "continueButton";
inline constexpr char kFadeButton[] = "fadeButton";
inline constexpr char kJumpToBarPopup[] = "jumpToBarPopup";
inline constexpr char kBarNumberField[] = "barNumberField";
// These match the objectName property, which is separate from a QML id; an item with only an id is
// not found by such a search. editBar is here as well because it is reached the same way.
inline constexpr const char* kObjectNames[] = {
    kEditBar,
    kPrevButton,
    kNextButton,
    kStopButton,
    kPlayButton,
    kPauseButton,
    kContinueButton,
    kFadeButton,
    kJumpToBarPopup,
    kBarNumberField,
};

} // namespace vell::qt::musical_main
