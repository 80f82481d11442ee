#pragma once

#include <QObject>

#include <string>
#include <vector>

namespace vell::qt {

// Serves the bar range selector: holds the bar texts its bar choosers offer and hears
// their choices. GUI thread only.
class TimelineStartEndSelectorController : public QObject {
    Q_OBJECT

public:
    explicit TimelineStartEndSelectorController(std::vector<std::string> barTexts, QObject* parent = nullptr);
    ~TimelineStartEndSelectorController() override;

public slots:
    // Takes the text of the chosen start bar; an index outside the bar list is ignored.
    void OnChangeStartBar_(int index);
    // Writes "index: <index>" and a line end to standard output.
    void OnChangeEndBar_(int index);

private:
    std::vector<std::string> barTexts_;
    std::string startBar_;
};

} // namespace vell::qt
