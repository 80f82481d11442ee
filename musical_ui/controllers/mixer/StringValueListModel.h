#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPair>
#include <QString>

// A list of (display name, integer value) rows for combo boxes: QML shows "displayname"
// and reads back "value". Rows keep the order they were added in. GUI thread only.
class StringValueListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { ValueRole = Qt::UserRole + 1, DisplayNameRole };

    explicit StringValueListModel(QObject* parent = nullptr);

    // Appends (display name, value) as the last row.
    void AddItem(const QPair<QString, int>& row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // The display role gives the display name; invalid for a row outside the list.
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<QPair<QString, int>> rows_;
};
