/*
 * Links one event to its QML item: state goes out as item properties, and the item's clicks and
 * drags come back as Qt signals that carry the event where one is needed. Derived controllers
 * supply the item's url and connect what else it reports through ConnectItem and ConnectToItem.
 */
#include "controllers/timeline/VellEventController.h"

#include "qt_base/ConnectBySignature.h"
#include "controllers/timeline/TimeLineItemQml.h"

#include <QQuickItem>
#include <QUrl>
#include <QVariant>

namespace vell::qt {

namespace item = time_line_item;

VellEventController::VellEventController(const cmn::VellEvent* event, bool editable, QQmlApplicationEngine* engine,
                                         const char* url, QQuickItem* parent)
    : QmlController(engine, QUrl(QLatin1String(url)), parent, true, {}), event_(event)
{
    // Only the click is connected here; DoubleClicked_ and Dragged_ run only if something else
    // connects them.
    ConnectItem(item::kClicked, "Clicked_()");
    // editable_ starts out false, so passing false writes nothing and the item keeps its own
    // default.
    SetEditable(editable);
}

void VellEventController::SetSelected(bool selected)
{
    selected_ = selected;
    SetItemProperty(item::kSelected, selected);
}

void VellEventController::SetEditable(bool editable)
{
    if (editable == editable_)
        return;
    editable_ = editable;
    SetItemProperty(item::kEditable, editable);
}

void VellEventController::SetItemViewScale(double scale)
{
    SetItemProperty(item::kViewScale, scale);
}

void VellEventController::Clicked_()
{
    // Toggled before the signal, so a receiver that sets the selection has the last word.
    SetSelected(!selected_);
    emit SelectedSignal(event_);
}

void VellEventController::DoubleClicked_()
{
    emit DoubleClickedSignal();
}

void VellEventController::Dragged_(int start, int end, bool adjustLeft, bool adjustRight)
{
    emit DraggedSignal(event_, start, end, adjustLeft, adjustRight);
}

void VellEventController::SetItemProperty(const char* name, const QVariant& value)
{
    if (qmlObject_)
        qmlObject_->setProperty(name, value);
}

void VellEventController::ConnectItem(const char* signal, const char* method)
{
    if (qmlObject_)
        ConnectBySignature(qmlObject_, signal, this, method);
}

void VellEventController::ConnectToItem(const char* signal, const char* method)
{
    if (qmlObject_)
        ConnectBySignature(this, signal, qmlObject_, method);
}

} // namespace vell::qt
