#pragma once

#include "controllers/lists/DualRoleItem.h"

#include <QAbstractListModel>
#include <QList>

#include <memory>

// A list of shared DualRoleItems for QML views: the value, the first and the second text
// of each row. Derived models add roles of their own; dataStr finds them by name.
// GUI thread only.
class DualRoledListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { ValueRole = Qt::UserRole + 1, FirstRole, SecondRole };

    explicit DualRoledListModel(QObject* parent = nullptr);

    void AddItem(std::shared_ptr<DualRoleItem> item);
    // Null for a row outside the list.
    std::shared_ptr<DualRoleItem> ItemAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Invalid for a row outside the list or an unknown role; DisplayRole is the first text.
    QVariant data(const QModelIndex& index, int role) const override;
    // False for a row outside the list or a role other than value, first and second.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

    // False, and nothing removed, when the range is not inside the list.
    Q_INVOKABLE bool removeRows(int row, int count, const QModelIndex& parent) override;
    Q_INVOKABLE bool removeRows(int row, int count);
    // The row's data under the named role; an unknown name reads the first text.
    Q_INVOKABLE QVariant dataStr(int index, const QString& role) const;

private:
    QList<std::shared_ptr<DualRoleItem>> items_;
};
