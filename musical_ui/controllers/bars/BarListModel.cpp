/*
 * Collects a song's bars, beat numbers and ticks in one pass over the records and serves them as
 * list rows and through direct lookups. The rows of bars_ and beats_ run in parallel, while times_
 * is keyed by the bar text; within a bar, the beat at a position has its tick at the same
 * position. The lookups rest on that pairing, so a beat and its tick must be added together or not
 * at all. The lists are filled in the constructor and not changed afterwards.
 */
#include "controllers/bars/BarListModel.h"

#include <optional>

namespace vell::qt {

BarListModel::BarListModel(QObject* parent, const TL::TimelineSequence<TL::BarsBeats>* sequence, uint32_t startTick)
    : QAbstractListModel(parent)
{
    // Registered before the null check, so that an empty model makes the type names known to Qt as
    // well.
    qRegisterMetaType<BarListModel*>("vell::qt::BarListModel*");
    qRegisterMetaType<QList<uint>>("QList<uint>");
    if (!sequence)
        return;

    // Ends up as the last record, in list order, that lies before the start.
    std::optional<TL::BarsBeats> beforeStart;
    bool startOnBeat = false;
    for (const TL::BarsBeats& record : *sequence) {
        if (record.tick() < startTick) {
            beforeStart = record;
            continue;
        }
        startOnBeat = startOnBeat || record.tick() == startTick;
        const QString bar = QString::fromStdString(record.bar_number());
        qsizetype row = bars_.indexOf(bar);
        if (row < 0) {
            row = bars_.size();
            bars_.append(bar);
            beats_.append(QList<uint>());
            times_.insert(bar, QList<uint>());
        }
        const auto beat = static_cast<uint>(record.beat());
        // Skips the tick along with the beat. If beat 1 of a bar came at tick 0 and comes again at
        // 7680, the row keeps 0.
        if (beats_[row].contains(beat))
            continue;
        beats_[row].append(beat);
        times_[bar].append(record.tick());
    }
    if (startOnBeat || !beforeStart)
        return;

    // With a start at 1000 and beats at 960 and 1440, the beat at 960 is put in front and 960
    // becomes the start tick.
    startTick_ = beforeStart->tick();
    startBar_ = QString::fromStdString(beforeStart->bar_number());
    startBeat_ = static_cast<uint32_t>(beforeStart->beat());
    qsizetype row = bars_.indexOf(startBar_);
    // The bar of that beat has no row yet, so one goes in front of both lists to keep their rows
    // parallel.
    if (row < 0) {
        row = 0;
        bars_.prepend(startBar_);
        beats_.prepend(QList<uint>());
        times_.insert(startBar_, QList<uint>());
    }
    if (!beats_[row].contains(startBeat_)) {
        beats_[row].prepend(startBeat_);
        times_[startBar_].prepend(startTick_);
    }
}

int BarListModel::rowCount(const QModelIndex&) const
{
    return static_cast<int>(bars_.size());
}

QVariant BarListModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    if (!index.isValid() || row < 0 || row >= bars_.size())
        return QVariant();
    switch (role) {
    case BarRole:
        return bars_[row];
    case BeatsRole:
        return beats_[row].isEmpty() ? QVariant() : QVariant(beats_[row].first());
    case TimesRole:
        return QVariant::fromValue(times_.value(bars_[row]));
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> BarListModel::roleNames() const
{
    return {{BarRole, "bar"}, {BeatsRole, "beats"}, {TimesRole, "times"}};
}

QVariant BarListModel::getBeats(int index) const
{
    if (index < 0 || index >= bars_.size())
        return QVariant();
    return QVariant::fromValue(beats_[index]);
}

QVariant BarListModel::getTime(const QString& bar, int index) const
{
    const qsizetype row = bars_.indexOf(bar);
    if (row < 0)
        return QVariant();
    const QList<uint>& ticks = times_[bar];
    // With beats 3, 4, 1 in the row, beat 4 is at position 1 and takes the second tick. The
    // fallback to the first tick is possible because a row is never left without a beat.
    const qsizetype position = beats_[row].indexOf(static_cast<uint>(index));
    return QVariant(position >= 0 && position < ticks.size() ? ticks[position] : ticks.first());
}

QVariant BarListModel::getTime(const std::string& bar, int index) const
{
    return getTime(QString::fromStdString(bar), index);
}

} // namespace vell::qt
