/*
 * Finds the widest text in a list model and caches one result per list, keyed by the list's
 * address. A call returns the cached width while role and font match and no change was signalled;
 * otherwise it walks the rows again. Asking one list alternately in two fonts therefore measures
 * it each time.
 */
#include "vell_ui/TextWidths.h"

#include <QAbstractItemModel>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace vell::qt {

qreal TextWidths::widest(QObject* model, const QString& role, const QFont& font)
{
    auto* list = qobject_cast<QAbstractItemModel*>(model);
    if (!list)
        return 0;
    const auto known = measured_.constFind(list);
    if (known != measured_.cend() && known->current && known->role == role && known->font == font)
        return known->width;
    // A role the model does not name gives -1, and that answer is not cached.
    const int key = list->roleNames().key(role.toUtf8(), -1);
    if (key < 0)
        return 0;
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (int row = 0, rows = list->rowCount(); row < rows; ++row)
        widest = std::max(widest, metrics.horizontalAdvance(list->data(list->index(row, 0), key).toString()));
    widest = std::ceil(widest);
    // Connecting only at the first measuring keeps later ones from adding duplicate connections.
    if (known == measured_.cend())
        Follow_(list);
    measured_.insert(list, {role, font, widest, true});
    return widest;
}

// Any change of the list's rows or texts makes what was measured of it stale; its end
// drops it.
void TextWidths::Follow_(QAbstractItemModel* list)
{
    const auto stale = [this, list] { measured_[list].current = false; };
    connect(list, &QAbstractItemModel::rowsInserted, this, stale);
    connect(list, &QAbstractItemModel::rowsRemoved, this, stale);
    connect(list, &QAbstractItemModel::rowsMoved, this, stale);
    connect(list, &QAbstractItemModel::dataChanged, this, stale);
    connect(list, &QAbstractItemModel::modelReset, this, stale);
    connect(list, &QAbstractItemModel::layoutChanged, this, stale);
    // A later list at the same address must not inherit this width.
    connect(list, &QObject::destroyed, this, [this, list] { measured_.remove(list); });
}

} // namespace vell::qt
