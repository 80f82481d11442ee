#pragma once

#include "vell_core/ChangeLog.h"

#include <QAbstractListModel>

#include <vector>

namespace vell::qt {

// One list of the change-log version manager: a change log per row, shown with its
// version and modification time.
class ChangelogListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { VersionRole = Qt::UserRole + 1, ModifiedRole };

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Does nothing when an equal row (same version file) is listed already.
    void Add(const CL::ChangeLog& log);
    void Clear();
    // Ascending by version; rows of equal versions keep their order.
    void SortByVersion();

    // The role texts of a row; "" for a row that does not exist.
    QString VersionText(int row) const;
    QString ModifiedText(int row) const;
    // std::out_of_range for a row that does not exist.
    const CL::ChangeLog& Log(int row) const;

private:
    std::vector<CL::ChangeLog> rows_;
};

} // namespace vell::qt
