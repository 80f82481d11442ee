#pragma once

#include "vell_networking/FileLink.h"
#include "vell_networking/Result.h"

#include <QList>
#include <QString>

namespace vell::networking {

// One page of secure download links of the token-based client.
class SecureLinksResult : public Result {
public:
    int TotalLinks() const { return totalLinks_; }
    void TotalLinks(int value) { totalLinks_ = value; }
    const QString& Next() const { return next_; }
    void Next(const QString& value) { next_ = value; }
    const QString& Previous() const { return previous_; }
    void Previous(const QString& value) { previous_ = value; }
    const QList<FileLink>& Links() const { return links_; }
    void Links(const QList<FileLink>& value) { links_ = value; }

protected:
    // std::runtime_error "SecureLinks Response is not a valid JSON object." for a reply
    // that is a JSON array.
    void ExtractResponseJson_() override;

private:
    int totalLinks_ = 0;
    QString next_;
    QString previous_;
    QList<FileLink> links_;
};

} // namespace vell::networking
