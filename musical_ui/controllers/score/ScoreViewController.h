#pragma once

#include "musical_ui/ScoreArchive.h"
#include "qt_base/QmlController.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class Interface;
class QQuickItem;

namespace vell::qt {

class ScorePageProvider;

// The score pages of the show: lists the pages of the show folder's score archive (a tar
// of PNG pages, possibly compressed) once, when the view first shows, and hands the view
// a source per page, which the engine's page provider decodes when an image shows it.
// Turns the view to the page the player reports, and moves the player to a page the
// operator turns to. GUI thread only.
class ScoreViewController : public QmlController {
    Q_OBJECT

public:
    ScoreViewController(QQuickItem* scoreView, std::shared_ptr<Interface> player, QQmlApplicationEngine* engine);
    ~ScoreViewController() override;

    // Once: finds the show's score, and reads it as soon as the view shows; the window's
    // first frame, and a session that never opens the score, read nothing of it. Without a
    // score, or with one that cannot be read, the view gets no pages; a damaged score's
    // reason goes to the view as well.
    void LoadPages();
    // "The score file is damaged: " and why, once the score was read; empty for a whole
    // score or none at all.
    const QString& Damage() const;
    // The digits before the last extension ("p12.png" is 12); 0 without.
    static int PageNumberFromName(const QString& name);
    // page counts from 1.
    void SetCurrentPage(uint32_t page);

signals:
    // The score was read and is damaged (Damage()); at most once.
    void damaged(const QString& damage);

public slots:
    // A page the show does not have does nothing.
    void currentPageChanged_(int page);

private slots:
    void viewVisibleChanged_();

private:
    void ReadScore_();
    bool GenerateArchive(const QString& scoreFile);
    void BuildImageList();
    void NoteDamage_();
    QString FindScoreFile_() const;
    // The engine's page provider, added to it when it has none; null without an engine.
    ScorePageProvider* Provider_() const;

    std::shared_ptr<Interface> player_;
    QString scoreFile_;
    std::shared_ptr<ScoreArchive> archive_;
    std::vector<ScoreArchive::Entry> pages_;
    QStringList imageList_;
    // The engine owns it and may go first.
    QPointer<ScorePageProvider> provider_;
    int publication_ = 0;
    bool read_ = false;
    QString fileProblem_;
    QString damage_;
};

} // namespace vell::qt
