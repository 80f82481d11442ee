#pragma once

#include "qt_base/QmlController.h"

class QQuickItem;

namespace cmn {
class VellEvent;
}

namespace vell::qt {

// Base of the controllers of the timeline strip's event items: each creates its QML item
// under a row of the strip and owns it, keeps the event the item stands for (null for
// the song's key, tempo and meter labels) and turns the item's click, double-click and
// drag into signals that the timeline controller collects. The event lives in the
// player's song log, which stays until the strip is rebuilt. GUI thread only.
class VellEventController : public QmlController {
    Q_OBJECT

public:
    const cmn::VellEvent* GetEvent() const { return event_; }
    bool IsSelected() const { return selected_; }
    bool IsEditable() const { return editable_; }
    // Always written to the item.
    void SetSelected(bool selected);
    // Written to the item only when it changes.
    void SetEditable(bool editable);
    void SetItemViewScale(double scale);

signals:
    void SelectedSignal(const cmn::VellEvent* event);
    void DoubleClickedSignal();
    // start and end in base units (25 ticks); adjustLeft: the left edge was dragged (the
    // end stays), adjustRight: the right edge (the start stays), neither: a move.
    void DraggedSignal(const cmn::VellEvent* event, int start, int end, bool adjustLeft, bool adjustRight);

public slots:
    // Toggles the selection and reports the event.
    void Clicked_();
    void DoubleClicked_();
    void Dragged_(int start, int end, bool adjustLeft = false, bool adjustRight = false);

protected:
    // Creates the item from url under parent, with its clicked() connected.
    VellEventController(const cmn::VellEvent* event, bool editable, QQmlApplicationEngine* engine, const char* url,
                        QQuickItem* parent);
    void SetItemProperty(const char* name, const QVariant& value);
    void ConnectItem(const char* signal, const char* method);
    void ConnectToItem(const char* signal, const char* method);

private:
    const cmn::VellEvent* event_;
    bool editable_ = false;
    bool selected_ = false;
};

} // namespace vell::qt
