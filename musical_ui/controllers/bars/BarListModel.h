#pragma once

#include "vell_core/BarsBeats.h"
#include "vell_core/TimelineSequence.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>

namespace vell::qt {

// The current song's bars from its start on, one row per bar text, with the beat
// numbers and beat ticks of each, for the bar and beat pickers of the edit tools.
// When the start lies between two beats, the beat before it is listed first, so that
// the start stays reachable. A bar text that comes back later (a repeat written out)
// keeps its one row: beats it lists already are left out, so a bar's beats and its
// ticks stay aligned and the first occurrence is the one reached. GUI thread only.
class BarListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { BarRole = Qt::UserRole + 1, BeatsRole, TimesRole };

    // With a null sequence the model stays empty.
    explicit BarListModel(QObject* parent = nullptr, const TL::TimelineSequence<TL::BarsBeats>* sequence = nullptr,
                          uint32_t startTick = 0);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // The bar text, the row's first beat number, the ticks of the row's bar; an
    // invalid QVariant for another role or a row outside the list.
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The row's beat numbers (QList<uint>); invalid outside the list.
    Q_INVOKABLE QVariant getBeats(int index) const;
    // The tick (uint) of the beat numbered index in the bar, the bar's first tick for a
    // beat it lacks; invalid for a bar that is not listed.
    Q_INVOKABLE QVariant getTime(const QString& bar, int index) const;
    QVariant getTime(const std::string& bar, int index) const;

    // The beat listed before a start that lies between beats (0, empty and 0 when the
    // start lies on a beat): how far before the first bar an event may start.
    uint32_t GetStartTick() const { return startTick_; }
    const QString& GetStartBar() const { return startBar_; }
    uint32_t GetStartBeat() const { return startBeat_; }

private:
    uint32_t startTick_ = 0;
    QString startBar_;
    uint32_t startBeat_ = 0;
    QStringList bars_;
    QList<QList<uint>> beats_;
    QHash<QString, QList<uint>> times_;
};

} // namespace vell::qt
