#pragma once

#include "musical_ui/ScoreArchive.h"
#include "qt_base/QmlController.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class Interface;
class QQuickItem;

namespace vell::qt {

// The score pages of the show: reads the show folder's score archive (a tar of PNG
// pages, possibly compressed) once, hands the pages to the view as data URLs, turns the
// view to the page the player reports, and moves the player to a page the operator
// turns to. GUI thread only.
class ScoreViewController : public QmlController {
    Q_OBJECT

public:
    ScoreViewController(QQuickItem* scoreView, std::shared_ptr<Interface> player, QQmlApplicationEngine* engine);
    ~ScoreViewController() override;

    // Once: reads the archive and publishes its pages; without a score, or with one
    // that cannot be read, the view gets no pages. A damaged score's reason goes to the
    // view as well.
    void LoadPages();
    // "The score file is damaged: " and why, after LoadPages; empty for a whole score
    // or none at all.
    const QString& Damage() const;
    // The digits before the last extension ("p12.png" is 12); 0 without.
    static int PageNumberFromName(const QString& name);
    // page counts from 1.
    void SetCurrentPage(uint32_t page);

public slots:
    // A page the show does not have does nothing.
    void currentPageChanged_(int page);

private:
    bool GenerateArchive(const QString& scoreFile);
    void ReadPages_();
    void BuildImageList();
    void NoteDamage_();
    QString FindScoreFile_() const;

    std::shared_ptr<Interface> player_;
    ScoreArchive archive_;
    std::vector<std::pair<int, QString>> pages_;
    QStringList imageList_;
    QString fileProblem_;
    QString damage_;
};

} // namespace vell::qt
