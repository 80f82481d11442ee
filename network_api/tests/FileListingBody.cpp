/*
 * Turns a FileInfoList into compact JSON: one object per file, in the list's order, in a "files"
 * array beside the fields of the listing itself.
 */
#include "FileListingBody.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vell::networking::testing {

namespace {

// Reads the bytes as UTF-8, giving QJsonObject a string type it accepts.
QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

QByteArray FileListingBody(const FileInfoList& listing)
{
    QJsonArray files;
    for (const FileInfo& file : listing.files) {
        // The qint64 casts select the integer form of QJsonValue, so a size above 2^53 stays exact
        // where a double would round it.
        QJsonObject item{
            {"cloud_id", Text(file.cloud_id)},
            {"file_type", Text(file.file_type)},
            {"original_file_created", qint64(file.original_file_created)},
            {"file_uploaded", qint64(file.file_uploaded)},
            {"size", qint64(file.size)},
            {"checksum", Text(file.checksum)},
            {"checksum_type", Text(file.checksum_type)},
            {"link", Text(file.link)},
            {"recommended_location", Text(file.recommended_location)},
            {"major_version", qint64(file.major_version)},
            {"minor_version", qint64(file.minor_version)},
        };
        if (!file.recommended_filename.empty())
            item.insert("recommended_filename", Text(file.recommended_filename));
        files.append(item);
    }
    // A listing without files still carries "files", as an empty array.
    const QJsonObject body{
        {"files", files},
        {"customer_name", Text(listing.customer_name)},
        {"show_name", Text(listing.show_name)},
        {"license_id", Text(listing.license_id)},
    };
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

} // namespace vell::networking::testing
