#pragma once

#include <QObject>

namespace vell::qt {

// Announces that the selected range of the timeline changed. GUI thread only.
class TimelineModel : public QObject {
    Q_OBJECT

public:
    explicit TimelineModel(QObject* parent = nullptr);
    ~TimelineModel() override;

signals:
    void SelectionBoundsChanged();
};

} // namespace vell::qt
