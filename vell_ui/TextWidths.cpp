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
    if (known != measured_.cend() && known->role == role && known->font == font)
        return known->width;
    const int key = list->roleNames().key(role.toUtf8(), -1);
    if (key < 0)
        return 0;
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (int row = 0, rows = list->rowCount(); row < rows; ++row)
        widest = std::max(widest, metrics.horizontalAdvance(list->data(list->index(row, 0), key).toString()));
    widest = std::ceil(widest);
    Follow_(list);
    measured_.insert(list, {role, font, widest});
    return widest;
}

// Any change of the list's rows or texts, or its end, drops what was measured of it.
void TextWidths::Follow_(QObject* model)
{
    if (followed_.contains(model))
        return;
    followed_.insert(model);
    auto* list = static_cast<QAbstractItemModel*>(model);
    const auto forget = [this, model] { measured_.remove(model); };
    connect(list, &QAbstractItemModel::rowsInserted, this, forget);
    connect(list, &QAbstractItemModel::rowsRemoved, this, forget);
    connect(list, &QAbstractItemModel::rowsMoved, this, forget);
    connect(list, &QAbstractItemModel::dataChanged, this, forget);
    connect(list, &QAbstractItemModel::modelReset, this, forget);
    connect(list, &QAbstractItemModel::layoutChanged, this, forget);
    connect(list, &QObject::destroyed, this, [this, model] {
        measured_.remove(model);
        followed_.remove(model);
    });
}

} // namespace vell::qt
