#pragma once

#include "controllers/lists/EventInfoItem.h"

#include <QAbstractListModel>

#include <vector>

namespace vell::qt {

class EditModel;

// The rows of the event list in the player's order. The in and out texts are asked of
// the player at every read, so they follow the song's bars without a refresh. GUI
// thread only.
class EventListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { InRole = Qt::UserRole + 1, OutRole, TypeRole, CountRole };

    // The edit model gives the bar texts and must outlive this model; without one the
    // in and out texts are empty.
    explicit EventListModel(EditModel* editModel);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Invalid for a row outside the list or another role.
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Replaces the rows, in the given order.
    void Reset(const std::vector<EventInfoItem>& items);
    // A default item for a row outside the list.
    EventInfoItem ItemAt(int row) const;
    // The first equal row; -1 when none.
    int IndexOf(const EventInfoItem& item) const;

private:
    QString BarText_(uint32_t tick) const;

    std::vector<EventInfoItem> rows_;
    EditModel* editModel_;
};

} // namespace vell::qt
