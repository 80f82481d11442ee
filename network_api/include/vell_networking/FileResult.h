#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

namespace vell::networking {

// One file of a listing of the token-based client.
class FileResult {
public:
    // Takes each member that has the expected JSON type and leaves the others as they
    // are; dates are ISO 8601 (milliseconds and zone optional), kept in UTC.
    void ParseFromJson(const QJsonObject& object);

    const QString& FileUuid() const { return fileUuid_; }
    void FileUuid(const QString& value) { fileUuid_ = value; }
    const QString& FileName() const { return fileName_; }
    void FileName(const QString& value) { fileName_ = value; }
    int VersionMajor() const { return versionMajor_; }
    void VersionMajor(int value) { versionMajor_ = value; }
    int VersionMinor() const { return versionMinor_; }
    void VersionMinor(int value) { versionMinor_ = value; }
    bool Active() const { return active_; }
    void Active(bool value) { active_ = value; }
    const QString& FileType() const { return fileType_; }
    void FileType(const QString& value) { fileType_ = value; }
    qint64 FileSize() const { return fileSize_; }
    void FileSize(qint64 value) { fileSize_ = value; }
    const QDateTime& FileDate() const { return fileDate_; }
    void FileDate(const QDateTime& value) { fileDate_ = value; }
    const QDateTime& CreatedDate() const { return createdDate_; }
    void CreatedDate(const QDateTime& value) { createdDate_ = value; }

private:
    QString fileUuid_;
    QString fileName_;
    int versionMajor_ = 0;
    int versionMinor_ = 0;
    bool active_ = false;
    QString fileType_;
    qint64 fileSize_ = 0;
    QDateTime fileDate_;
    QDateTime createdDate_;
};

} // namespace vell::networking
