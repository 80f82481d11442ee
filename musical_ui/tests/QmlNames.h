#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>

// The names of a window's QML interface that its object lacks, comma-separated: empty when
// every property, signal and named child the controller relies on is there.
template <typename Properties, typename Signals, typename ObjectNames>
QString MissingQmlNames(const QObject& object, const Properties& properties, const Signals& signalNames,
                        const ObjectNames& objectNames)
{
    QStringList missing;
    const QMetaObject* meta = object.metaObject();
    for (const char* name : properties)
        if (meta->indexOfProperty(name) < 0)
            missing << QLatin1String(name);
    for (const char* name : signalNames)
        if (meta->indexOfSignal(QMetaObject::normalizedSignature(name).constData()) < 0)
            missing << QLatin1String(name);
    for (const char* name : objectNames)
        if (object.findChild<QObject*>(QLatin1String(name)) == nullptr)
            missing << QLatin1String(name);
    return missing.join(QStringLiteral(", "));
}
