#include "controllers/lists/EventListController.h"

#include "qt_base/ConnectBySignature.h"
#include "controllers/editing/EditModel.h"
#include "controllers/lists/EventListModel.h"
#include "controllers/lists/EventListQml.h"

#include "vell_core/CallbackDispatcher.h"
#include "vell_core/VellEvent.h"

#include <QSignalBlocker>
#include <QVariant>

#include <vector>

namespace vell::qt {

namespace view = event_list_view;

EventListController::EventListController(QObject* qmlItem, EditModel* editModel)
    : QmlController(qmlItem, nullptr), model_(std::make_unique<EventListModel>(editModel)), editModel_(editModel)
{
    qRegisterMetaType<EventInfoItem>("EventInfoItem");
    qRegisterMetaType<EventListModel*>("vell::qt::EventListModel*");
    // The view takes the model while it is empty: given rows, it would make the first
    // one current on its own.
    if (qmlObject_)
        qmlObject_->setProperty(view::kModel, QVariant::fromValue(model_.get()));
    Refresh();
    if (!qmlObject_)
        return;
    ConnectBySignature(qmlObject_, view::kCurrentItemChanged, this, "CurrentItemChanged(int)");
    ConnectBySignature(qmlObject_, view::kEditSelectedItem, this, "EditSelectedItem_()");
}

// The view may still refer to the model until it goes: it is told first.
EventListController::~EventListController()
{
    if (qmlObject_)
        qmlObject_->setProperty(view::kModel, QVariant());
}

void EventListController::Refresh()
{
    const QSignalBlocker blocker(this);
    std::vector<EventInfoItem> items;
    // The main window makes the lists before the first song is loaded.
    if (editModel_ && editModel_->HasCurrentSong())
        for (const auto& event : editModel_->GetChangeLogPanelEvents())
            items.push_back(MakeEventInfoItem(*event));
    SetCurrentIndex(-1);
    model_->Reset(items);
}

void EventListController::SelectEvent(const cmn::VellEvent& event)
{
    const QSignalBlocker blocker(this);
    SetCurrentIndex(model_->IndexOf(MakeEventInfoItem(event)));
}

void EventListController::SetCurrentIndex(int index)
{
    if (qmlObject_)
        qmlObject_->setProperty(view::kCurrentIndex, index);
}

EventListModel* EventListController::GetModel() const
{
    return model_.get();
}

void EventListController::CurrentItemChanged(int index)
{
    if (index == -1)
        return;
    int32_t row = index;
    notify::callbackDispatcher.Notify(notify::names::EVT_CHANGE_LOG_PANEL_SELECTED, &row);
    emit CurrentItemChangedSignal(model_->ItemAt(index));
}

void EventListController::EditSelectedItem_()
{
    emit EditSelectedItem();
}

} // namespace vell::qt
