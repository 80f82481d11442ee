#pragma once

#include "controllers/lists/EventInfoItem.h"
#include "controllers/lists/MarkerInfoItem.h"
#include "qt_base/QmlController.h"

#include <QMetaObject>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Interface;
class QQuickItem;

namespace cmn {
class VellEvent;
}

namespace vell {
class ShowManager;
}

namespace vell::qt {

class BarsBeatsViewController;
class EditModel;
class TimeLineCaesuraController;
class TimeLineGlyphController;
class TimeLineMarkerController;
class TimeRegionController;
class VellEventController;

// Drives the main window's timeline strip (TimeLine.qml, which it wraps and never
// deletes): it turns the current song's change-log events and its keys, tempos and meters
// into items in the strip's rows, has the bar and beat lines drawn, moves the playhead,
// seeks the player to the beat nearest a click, keeps every item at the strip's zoom, and
// reports clicks, double-clicks and drags of events. Positions on the strip are base
// units of 25 ticks, truncated. Every rebuild keeps the visible range where it was while a
// view-start pause runs. GUI thread only.
class TimelineController : public QmlController {
    Q_OBJECT

public:
    static constexpr double kTicksPerBaseUnit = 25.0;

    TimelineController(QObject* qmlTimeline, QQmlApplicationEngine* engine, std::shared_ptr<Interface> player,
                       std::shared_ptr<ShowManager> showManager, std::shared_ptr<EditModel> editModel,
                       bool audioFadeEnabled, bool oscEnabled);
    ~TimelineController() override;

    // At scale 1.0, the song made the edited one, its bars read, the strip as wide as
    // the song or its audio, whichever ends later.
    void LoadSong(const std::string& songNumber);
    void BuildItems(bool initializing);
    void ReloadItems();
    // Deletes every event item with its QML item. The bar lines hold their own grid, so
    // they stay until the items are built again.
    void ClearItems();
    // The playhead stands 8 ticks early; a tick outside the visible range scrolls the
    // strip so that it comes first.
    void SetPlayheadPosition(int tick);
    // Keeps the rebuilds of the next ms milliseconds from scrolling the strip. A pause
    // that runs already is neither restarted nor extended.
    void PauseViewStartSync(int milliseconds);
    int GetViewStartTick() const;
    uint32_t GetViewEndTick() const;
    // Selects the items whose event makes an equal row, and scrolls the strip so that
    // such an event starts at its left edge.
    void SelectEventItem(const EventInfoItem& item);
    // Selects the song markers of the row's name and tick; the strip stays put.
    void SelectMarkerItem(const MarkerInfoItem& item);

    double GetViewScale() const { return viewScale_; }
    BarsBeatsViewController& GetBarsView() const { return *barsView_; }
    const std::vector<std::unique_ptr<TimeRegionController>>& GetRegions() const { return regions_; }
    const std::vector<std::unique_ptr<TimeLineCaesuraController>>& GetCaesuras() const { return caesuras_; }
    const std::vector<std::unique_ptr<TimeLineMarkerController>>& GetSongMarkers() const { return songMarkers_; }
    const std::vector<std::unique_ptr<TimeLineMarkerController>>& GetKeyLabels() const { return keyLabels_; }
    const std::vector<std::unique_ptr<TimeLineMarkerController>>& GetTempoLabels() const { return tempoLabels_; }
    const std::vector<std::unique_ptr<TimeLineMarkerController>>& GetMeterLabels() const { return meterLabels_; }
    const std::vector<std::unique_ptr<TimeLineGlyphController>>& GetGlyphs() const { return glyphs_; }

signals:
    // Scrolls the strip so that base position val is its first one shown.
    void SetViewStart_(int val);
    void EditSelectedSignal(const cmn::VellEvent* event);
    void EditDoubleClickedSignal();
    // Ticks; adjustLeft: the left edge was dragged, adjustRight: the right edge.
    void EditDraggedSignal(const cmn::VellEvent* event, int startTick, int endTick, bool adjustLeft,
                           bool adjustRight);
    void timelineClicked();

public slots:
    // The strip's zoom changed (initializing has no effect).
    void ViewScaleChanged_(double scale, bool initializing);
    // A click at base position x: seeks to the nearest beat, the earlier on a tie, within
    // the song. Before a song is loaded only the click is reported; a failure of the player
    // is written to standard error.
    void TimelineClicked_(int x);
    // Selects the item of the event alone, whatever its state before.
    void onEditRegionSelected(const cmn::VellEvent* event);
    void onEditRegionDoubleClicked();
    // start and end in base units.
    void onEditRegionDragged(const cmn::VellEvent* event, int start, int end, bool adjustLeft, bool adjustRight);

private:
    void Connect_();
    void ClearItemLists_();
    void SetViewScale_(double scale);
    void SetBaseWidth_(uint32_t ticks);
    void HideOverlappingLabels_();
    void ConnectEventItem_(VellEventController& item);
    // Every item that stands for an event of the change log.
    std::vector<VellEventController*> EventItems_() const;
    QMetaObject::Connection ConnectViewStart_();
    static int BaseUnits_(double ticks);

    std::shared_ptr<Interface> player_;
    std::shared_ptr<ShowManager> showManager_;
    QQuickItem* keyRow_ = nullptr;
    QQuickItem* tempoRow_ = nullptr;
    QQuickItem* meterRow_ = nullptr;
    QQuickItem* markersRow_ = nullptr;
    QQuickItem* eventsRow_ = nullptr;
    QQuickItem* effectsRow_ = nullptr;
    QQuickItem* barsRegion_ = nullptr;
    QQuickItem* playhead_ = nullptr;
    double viewScale_ = 1.0;
    bool oscEnabled_;
    bool audioFadeEnabled_;
    std::vector<std::unique_ptr<TimeRegionController>> regions_;
    std::vector<std::unique_ptr<TimeLineCaesuraController>> caesuras_;
    std::vector<std::unique_ptr<TimeLineMarkerController>> songMarkers_;
    std::vector<std::unique_ptr<TimeLineMarkerController>> keyLabels_;
    std::vector<std::unique_ptr<TimeLineMarkerController>> tempoLabels_;
    std::vector<std::unique_ptr<TimeLineMarkerController>> meterLabels_;
    std::vector<std::unique_ptr<TimeLineGlyphController>> glyphs_;
    std::unique_ptr<BarsBeatsViewController> barsView_;
    std::shared_ptr<EditModel> editModel_;
    QMetaObject::Connection viewStartConnection_;
};

} // namespace vell::qt
