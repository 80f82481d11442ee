/*
 * Copies single members of a JSON object into typed variables, the overload following from the
 * target's type. A missing member reads as an undefined value, fails the type test and so leaves
 * the target alone.
 */
#include "JsonMembers.h"

namespace vell::networking::json_members {

void Take(const QJsonObject& object, const char* key, QString& target)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isString())
        target = value.toString();
}

void Take(const QJsonObject& object, const char* key, int& target)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // The current target doubles as the fallback of toInt, so 1.5 or a number beyond int changes
    // nothing.
    if (value.isDouble())
        target = value.toInt(target);
}

void Take(const QJsonObject& object, const char* key, qint64& target)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isDouble())
        target = value.toInteger(target);
}

void Take(const QJsonObject& object, const char* key, bool& target)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isBool())
        target = value.toBool();
}

void Take(const QJsonObject& object, const char* key, QDateTime& target)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        return;
    QDateTime date = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    // The second format is tried only when the first gives no valid date.
    if (!date.isValid())
        date = QDateTime::fromString(value.toString(), Qt::ISODate);
    if (date.isValid())
        target = date.toUTC();
}

} // namespace vell::networking::json_members
