#pragma once

#include "controllers/lists/MarkerInfoItem.h"
#include "qt_base/QmlController.h"

#include <cstdint>
#include <memory>

namespace cmn {
class VellEvent;
}

namespace vell::qt {

class EditModel;
class MarkerListModel;

// The marker list of the edit panel: the current song's markers, the row the operator
// picks (published as EVT_MARKER_PANEL_SELECTED and signalled) and the row the playhead
// passed last. The view may come later than the controller (it is made when its tab
// first shows); until then the rows are kept here. It never deletes the view item. GUI
// thread only.
class MarkerListController : public QmlController {
    Q_OBJECT
    Q_PROPERTY(int passedIndex READ GetPassedIndex WRITE SetPassedIndex NOTIFY PassedIndexChanged)

public:
    // Reads the markers of editModel, which must outlive this controller. qmlItem may be
    // null: the view is then attached once it is made.
    MarkerListController(QObject* qmlItem, EditModel* editModel);
    ~MarkerListController() override;

    // Gives a view made after the controller the rows, the current and the passed row.
    void AttachView(QObject* qmlItem);

    // Reads the markers again and clears the current row, signalling nothing.
    void Refresh();
    int PassedIndexForTick(uint32_t tick) const;
    int GetPassedIndex() const;
    // Writes the view only when the row changes.
    void SetPassedIndex(int index);
    // Shows the marker's row as current without the row signal (the topic is still
    // published); no row for a marker the list does not hold.
    void SelectMarker(const cmn::VellEvent& marker);
    void SetCurrentIndex(int index);
    MarkerListModel* GetModel() const;

signals:
    void CurrentItemChangedSignal(MarkerInfoItem item);
    // Declared for the property; the passed row is written, never announced.
    void PassedIndexChanged(int index);

public slots:
    void CurrentItemChanged_(int index);

private:
    std::unique_ptr<MarkerListModel> model_;
    EditModel* editModel_;
    int passedIndex_ = -1;
    int currentIndex_ = -1;
};

} // namespace vell::qt
