#pragma once

#include "vell_networking/FileResult.h"
#include "vell_networking/Result.h"

#include <QList>
#include <QString>

namespace vell::networking {

// One page of the listing of files of the token-based client.
class FileListResult : public Result {
public:
    int TotalFiles() const { return totalFiles_; }
    void TotalFiles(int value) { totalFiles_ = value; }
    const QString& Next() const { return next_; }
    void Next(const QString& value) { next_ = value; }
    const QString& Previous() const { return previous_; }
    void Previous(const QString& value) { previous_ = value; }
    const QList<FileResult>& Files() const { return files_; }
    void Files(const QList<FileResult>& value) { files_ = value; }

protected:
    // std::runtime_error "FileList Response is not a valid JSON object." for a reply
    // that is a JSON array.
    void ExtractResponseJson_() override;

private:
    int totalFiles_ = 0;
    QString next_;
    QString previous_;
    QList<FileResult> files_;
};

} // namespace vell::networking
