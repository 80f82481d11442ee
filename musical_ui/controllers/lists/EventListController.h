#pragma once

#include "controllers/lists/EventInfoItem.h"
#include "qt_base/QmlController.h"

#include <memory>

namespace cmn {
class VellEvent;
}

namespace vell::qt {

class EditModel;
class EventListModel;

// The event list of the edit panel: the current song's change-log events, the row the
// operator picks (published as EVT_CHANGE_LOG_PANEL_SELECTED and signalled) and the
// request to edit it. It never deletes the view item. GUI thread only.
class EventListController : public QmlController {
    Q_OBJECT

public:
    // Reads the events of editModel, which must outlive this controller.
    EventListController(QObject* qmlItem, EditModel* editModel);
    ~EventListController() override;

    // Reads the events again and clears the current row, signalling nothing.
    void Refresh();
    // Shows the event's row as current without the row signal (the topic is still
    // published); no row for an event the list does not hold as it is.
    void SelectEvent(const cmn::VellEvent& event);
    void SetCurrentIndex(int index);
    EventListModel* GetModel() const;

signals:
    void CurrentItemChangedSignal(EventInfoItem item);
    void EditSelectedItem();

public slots:
    void CurrentItemChanged(int index);

private slots:
    void EditSelectedItem_();

private:
    std::unique_ptr<EventListModel> model_;
    EditModel* editModel_;
};

} // namespace vell::qt
