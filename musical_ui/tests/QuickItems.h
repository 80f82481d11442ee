#pragma once

// Finding and clicking items of a Qt Quick scene as the operator would reach them.
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTest>

// Items of a list view are parented visually only, so the search walks the item tree.
inline QQuickItem* FindItem(QQuickItem* root, const QString& name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = FindItem(child, name))
            return found;
    return nullptr;
}

// A left click at the item's centre.
inline void Click(QQuickItem* item)
{
    QTest::mouseClick(item->window(), Qt::LeftButton, {}, item->mapToScene(item->boundingRect().center()).toPoint());
}
