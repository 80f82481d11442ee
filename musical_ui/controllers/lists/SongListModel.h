#pragma once

#include "controllers/lists/SongListItem.h"

#include <QAbstractListModel>

#include <cstdint>
#include <string>
#include <vector>

namespace vell::qt {

// The rows of the song list with their song number, attacca status text and name.
// GUI thread only.
class SongListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { SongNumberRole = Qt::UserRole + 1, StatusRole, SongNameRole };

    explicit SongListModel(const std::vector<SongListItem>& rows);
    ~SongListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Invalid for a row outside the list, another role or an unknown state.
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Advances the song's state (0, 1, 2, 0 ...) and returns it; an unknown song is
    // reported on standard error, changes nothing and returns 0.
    uint8_t CycleAttacca(const std::string& songNumber);
    // Takes the states row by row; only rows whose state changed are signalled.
    void SetAttaccaStates(const std::vector<uint8_t>& states);
    // The row count when no row has the song.
    int IndexOfSong(const std::string& songNumber) const;
    // Empty for a row outside the list.
    std::string SongNumberAt(int row) const;
    bool HasRow(int row) const;

private:
    std::vector<SongListItem> rows_;
};

} // namespace vell::qt
