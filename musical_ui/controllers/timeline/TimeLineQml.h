#pragma once

// What native code uses of TimeLine.qml (the main window's "timelineControl"): the strip's
// properties, signals and the objects that tests reach by name. The timeline's names test
// finds each one.
namespace vell::qt::time_line {

inline constexpr char kUrl[] = "qrc:/qt/qml/com/marrowlane/musical_ui/qml/TimeLine.qml";

// Read once by the timeline controller: the rows its items go in, the bars region (which
// holds the bar lines and the shaded audio boxes), and the playhead.
inline constexpr char kBarsRegion[] = "barsRegion";
inline constexpr char kKeyMarkersBar[] = "keyMarkersBar";
inline constexpr char kTempoMarkersBar[] = "tempoMarkersBar";
inline constexpr char kMeterMarkersBar[] = "meterMarkersBar";
inline constexpr char kMarkersBar[] = "markersBar";
inline constexpr char kEditsBar[] = "editsBar";
inline constexpr char kEffectBar[] = "effectBar";
inline constexpr char kPlayheadItem[] = "playheadItem";
// Read and written by the controller; base units of 25 ticks.
inline constexpr char kViewStart[] = "viewStart";
inline constexpr char kViewEnd[] = "viewEnd";
inline constexpr char kViewScale[] = "viewScale";
inline constexpr char kBaseWidth[] = "baseWidth";
// The selection band, which the main window reads.
inline constexpr char kSelectionActive[] = "selectionActive";
inline constexpr char kSelectionStart[] = "selectionStart";
inline constexpr char kSelectionEnd[] = "selectionEnd";
inline constexpr const char* kProperties[] = {
    kBarsRegion,
    kKeyMarkersBar,
    kTempoMarkersBar,
    kMeterMarkersBar,
    kMarkersBar,
    kEditsBar,
    kEffectBar,
    kPlayheadItem,
    kViewStart,
    kViewEnd,
    kViewScale,
    kBaseWidth,
    kSelectionActive,
    kSelectionStart,
    kSelectionEnd,
};

// The bars region's shaded audio boxes: values in base units, and the fade box itself.
inline constexpr char kAudioFadeRegionWidth[] = "audioFadeRegionWidth";
inline constexpr char kAudioFadeRegionPos[] = "audioFadeRegionPos";
inline constexpr char kAudioInRegionWidth[] = "audioInRegionWidth";
inline constexpr char kAudioInRegionPos[] = "audioInRegionPos";
inline constexpr char kAudioOutRegionWidth[] = "audioOutRegionWidth";
inline constexpr char kAudioOutRegionPos[] = "audioOutRegionPos";
inline constexpr char kAudioFadeBoxControl[] = "audioFadeBoxControl";
inline constexpr const char* kBarsRegionProperties[] = {
    kAudioFadeRegionWidth,
    kAudioFadeRegionPos,
    kAudioInRegionWidth,
    kAudioInRegionPos,
    kAudioOutRegionWidth,
    kAudioOutRegionPos,
    kAudioFadeBoxControl,
};

inline constexpr char kTimelineScaleChanged[] = "timelineScaleChanged(double,bool)";
inline constexpr char kTimelineClicked[] = "timelineClicked(int)";
inline constexpr char kSetViewStart[] = "setViewStart(int)";
inline constexpr const char* kSignals[] = {
    kTimelineScaleChanged,
    kTimelineClicked,
    kSetViewStart,
};

inline constexpr char kFlickable[] = "timelineFlickable";
inline constexpr char kContent[] = "timelineContent";
inline constexpr char kSelectionBand[] = "selectionBand";
inline constexpr char kPanArea[] = "panArea";
inline constexpr char kZoomInButton[] = "zoomInButton";
inline constexpr char kZoomOutButton[] = "zoomOutButton";
inline constexpr char kAudioFadeBox[] = "audioFadeBox";
inline constexpr char kAudioInBox[] = "audioInBox";
inline constexpr char kAudioOutBox[] = "audioOutBox";
// Where the bar and beat lines are drawn: over the visible part of the content, its x the
// content's pixel at the view's left edge.
inline constexpr char kBarLinesArea[] = "barLinesArea";
inline constexpr const char* kObjectNames[] = {
    kFlickable,
    kContent,
    kSelectionBand,
    kPanArea,
    kZoomInButton,
    kZoomOutButton,
    kAudioFadeBox,
    kAudioInBox,
    kAudioOutBox,
    kBarLinesArea,
};

} // namespace vell::qt::time_line
