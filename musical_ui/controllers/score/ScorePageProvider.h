#pragma once

#include "musical_ui/ScoreArchive.h"

#include <QQuickImageProvider>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace vell::qt {

// Decodes a score page when a view shows it, from the archive's entry: nothing decoded is
// kept here, the views hold what they show. A page's source is "image://" and the name
// under which the engine knows this provider, then "/<publication>/<index>": a number for
// each score published, so that no view or image cache takes one score's page for
// another's. Asked on Qt's image threads; Publish and Withdraw on the GUI thread.
class ScorePageProvider : public QQuickImageProvider {
public:
    ScorePageProvider();

    // Serves these pages, in this order, in place of any before; returns the number of the
    // publication.
    int Publish(std::shared_ptr<const ScoreArchive> archive, std::vector<ScoreArchive::Entry> pages);
    // Serves nothing of that publication any more; a later one stays.
    void Withdraw(int publication);
    // The id of the page at index (from 0) of a publication, after the provider's name.
    static QString PageId(int publication, int index);

    // The page decoded to fit requestedSize (a dimension not above 0 sets no bound),
    // never larger than it is. A page that cannot be read or decoded gives a null image
    // and one warning with its number and why, never its bytes.
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
    // How many pages were read to be decoded, since the provider was made.
    int Decodes() const;

private:
    struct Score {
        int publication = 0;
        std::shared_ptr<const ScoreArchive> archive;
        std::vector<ScoreArchive::Entry> pages;
    };

    std::shared_ptr<const Score> Current_() const;

    mutable std::mutex mutex_;
    std::shared_ptr<const Score> score_;
    std::atomic<int> decodes_{0};
};

} // namespace vell::qt
