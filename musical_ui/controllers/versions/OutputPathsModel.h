#pragma once

#include "musical_ui/CoreMetaTypes.h"

#include <QAbstractListModel>

#include <string>
#include <vector>

namespace vell::qt {

// The output paths of the open show, at most one row per path id, in the order they
// were added, each with the device that plays it on this machine. GUI thread only.
class OutputPathsModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { PathNameRole = Qt::UserRole + 1, PathIdRole, PathDeviceNameRole, PathDeviceIdRole };

    explicit OutputPathsModel(QObject* parent = nullptr);

    QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Invalid for a row outside the list or another role.
    QVariant data(const QModelIndex& index, int role) const override;
    // Replaces the row with the path the value holds and announces it as added; it does
    // not emit dataChanged, callers that need the view refreshed do.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QHash<int, QByteArray> roleNames() const override;

    // A field of a row; empty for a row outside the list.
    Q_INVOKABLE QString PathName(size_t index) const;
    Q_INVOKABLE QString PathId(size_t index) const;
    Q_INVOKABLE QString PathDeviceName(size_t index) const;
    Q_INVOKABLE QString PathDeviceId(size_t index) const;

    // Appends the path, or replaces the row with its id (then only dataChanged).
    void AddOrReplacePath(const CL::OutputPath& path);
    // Announces the removal while the row is still there, then removes it; a row
    // outside the list is left alone.
    void RemovePathAt(int row);
    // A default path for a row outside the list.
    CL::OutputPath PathAt(int row) const;
    // The name for a new path: name itself when no row is called name or name followed
    // by one white-space character and a number above 0, else name and the highest such
    // number plus one (a bare name counting as 1).
    std::string UniquePathName(const std::string& name) const;

signals:
    void AddOutputPathSignal(const CL::OutputPath& path);
    void RemoveOutputPathSignal(const CL::OutputPath& path);

private:
    bool HasRow_(int row) const;
    // The row, or -1 for an index beyond every row.
    static int Row_(size_t index);

    std::vector<CL::OutputPath> rows_;
};

} // namespace vell::qt
