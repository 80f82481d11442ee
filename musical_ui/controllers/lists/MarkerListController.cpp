/*
 * Feeds the current song's markers to a QML view and passes the view's choice on. Refresh reads
 * the markers from the edit model, gives each its location text and hands them to the list model,
 * which sorts them. The current and passed rows are kept here as well as in the view, so a view
 * attached later starts from the same state. A row change reported by the view goes out first as a
 * dispatcher topic, then as a Qt signal.
 */
#include "controllers/lists/MarkerListController.h"

#include "qt_base/ConnectBySignature.h"
#include "controllers/editing/EditModel.h"
#include "controllers/lists/ListLocation.h"
#include "controllers/lists/MarkerListModel.h"
#include "controllers/lists/MarkerListQml.h"

#include "vell_core/CallbackDispatcher.h"
#include "vell_core/Marker.h"

#include <QSignalBlocker>
#include <QVariant>

#include <exception>
#include <iostream>
#include <vector>

namespace vell::qt {

namespace view = marker_list_view;

// The base is given null instead of qmlItem because AttachView ignores an item that is already
// attached and would skip its setup.
MarkerListController::MarkerListController(QObject* qmlItem, EditModel* editModel)
    : QmlController(nullptr, nullptr), model_(std::make_unique<MarkerListModel>()), editModel_(editModel)
{
    qRegisterMetaType<MarkerInfoItem>("MarkerInfoItem");
    qRegisterMetaType<MarkerListModel*>("vell::qt::MarkerListModel*");
    // The rows are read before attaching, so the view receives a filled model.
    Refresh();
    AttachView(qmlItem);
}

void MarkerListController::AttachView(QObject* qmlItem)
{
    // Attaching the same view again would connect its signal twice; null leaves the present view
    // in place.
    if (!qmlItem || qmlItem == qmlObject_)
        return;
    if (qmlObject_) {
        // The old view is disconnected before it loses its model, so a row change this causes in
        // it cannot overwrite currentIndex_.
        qmlObject_->disconnect(this);
        qmlObject_->setProperty(view::kModel, QVariant());
    }
    qmlObject_ = qmlItem;
    // A row set before the model stays: given rows while it has none, the view would make
    // the first one current on its own.
    qmlObject_->setProperty(view::kCurrentIndex, currentIndex_);
    qmlObject_->setProperty(view::kModel, QVariant::fromValue(model_.get()));
    // Written again in case taking the model moved the view's current row.
    qmlObject_->setProperty(view::kCurrentIndex, currentIndex_);
    qmlObject_->setProperty(view::kPassedIndex, passedIndex_);
    // Connected last, so the writes above do not come back through CurrentItemChanged_ and publish
    // a choice nobody made.
    ConnectBySignature(qmlObject_, view::kCurrentItemChanged, this, "CurrentItemChanged_(int)");
}

// The view may still refer to the model until it goes: it is told first.
MarkerListController::~MarkerListController()
{
    if (qmlObject_)
        qmlObject_->setProperty(view::kModel, QVariant());
}

void MarkerListController::Refresh()
{
    // This silences the controller's own Qt signals until the method returns; dispatcher topics
    // are not affected.
    const QSignalBlocker blocker(this);
    std::vector<MarkerInfoItem> items;
    // The main window makes the lists before the first song is loaded.
    if (editModel_ && editModel_->HasCurrentSong())
        for (const auto& [marker, location] : editModel_->GetMarkers())
            items.push_back(MarkerInfoItem{marker->value(),
                                           ListLocation(*editModel_->showManager, marker->abs_time(), location),
                                           marker->abs_time()});
    // The current row is cleared while the old rows are still there, so it never points into the
    // new ones.
    SetCurrentIndex(-1);
    model_->Reset(items);
}

int MarkerListController::PassedIndexForTick(uint32_t tick) const
{
    // Only computes the row; it is SetPassedIndex that stores it and shows it.
    return model_->PassedIndexAt(tick);
}

int MarkerListController::GetPassedIndex() const
{
    return passedIndex_;
}

void MarkerListController::SetPassedIndex(int index)
{
    if (index == passedIndex_)
        return;
    passedIndex_ = index;
    if (qmlObject_)
        qmlObject_->setProperty(view::kPassedIndex, index);
}

void MarkerListController::SelectMarker(const cmn::VellEvent& marker)
{
    const QSignalBlocker blocker(this);
    // Stays -1 if making the marker throws, so the current row is then cleared rather than left on
    // another marker.
    int row = -1;
    try {
        row = model_->IndexOf(MakeMarkerInfoItem(CL::Marker(marker)));
    } catch (const std::exception& e) {
        std::cerr << e.what() << std::endl;
    }
    SetCurrentIndex(row);
}

void MarkerListController::SetCurrentIndex(int index)
{
    // Kept even without a view; AttachView hands it over later.
    currentIndex_ = index;
    if (qmlObject_)
        qmlObject_->setProperty(view::kCurrentIndex, index);
}

MarkerListModel* MarkerListController::GetModel() const
{
    return model_.get();
}

void MarkerListController::CurrentItemChanged_(int index)
{
    // Stored before the -1 check, so a cleared choice is remembered too, though it is not
    // published.
    currentIndex_ = index;
    if (index == -1)
        return;
    int32_t row = index;
    notify::callbackDispatcher.Notify(notify::names::EVT_MARKER_PANEL_SELECTED, &row);
    emit CurrentItemChangedSignal(model_->ItemAt(index));
}

} // namespace vell::qt
