#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

// The members of the token-based client's replies. Each is taken only when it has the
// expected JSON type (a string for texts and dates, a number for integers, a boolean for
// flags); otherwise the target keeps its value.
namespace vell::networking::json_members {

void Take(const QJsonObject& object, const char* key, QString& target);
// A number: as an int when it is a whole number within int, else the target is kept.
void Take(const QJsonObject& object, const char* key, int& target);
void Take(const QJsonObject& object, const char* key, qint64& target);
void Take(const QJsonObject& object, const char* key, bool& target);
// An ISO 8601 date-time, with or without milliseconds, converted to UTC; a text of
// another form keeps the target.
void Take(const QJsonObject& object, const char* key, QDateTime& target);

// A page of a listing: "count", "next", "previous", and the elements of "results" that
// are objects, each read by Record::ParseFromJson into a default record, in array order.
// The records are replaced only when "results" is an array.
template <typename Record>
void TakePage(const QJsonObject& object, int& total, QString& next, QString& previous, QList<Record>& records)
{
    Take(object, "count", total);
    Take(object, "next", next);
    Take(object, "previous", previous);
    const QJsonValue results = object.value(QLatin1String("results"));
    if (!results.isArray())
        return;
    QList<Record> read;
    for (const QJsonValue& element : results.toArray()) {
        if (!element.isObject())
            continue;
        Record record;
        record.ParseFromJson(element.toObject());
        read.append(record);
    }
    records = read;
}

} // namespace vell::networking::json_members
