/*
 * Keeps the bar texts given at construction and turns the chosen start row into the text stored
 * for it.
 */
#include "controllers/editing/TimelineStartEndSelectorController.h"

#include <iostream>
#include <utility>

namespace vell::qt {

TimelineStartEndSelectorController::TimelineStartEndSelectorController(std::vector<std::string> barTexts,
                                                                       QObject* parent)
    : QObject(parent), barTexts_(std::move(barTexts))
{
}

TimelineStartEndSelectorController::~TimelineStartEndSelectorController() = default;

void TimelineStartEndSelectorController::OnChangeStartBar_(int index)
{
    // The chooser reports -1 when it has no current row.
    if (index < 0 || static_cast<size_t>(index) >= barTexts_.size())
        return;
    // With three bars, rows 0 to 2 are accepted; -1 or 3 returned above, leaving the earlier
    // choice in place.
    startBar_ = barTexts_[static_cast<size_t>(index)];
}

void TimelineStartEndSelectorController::OnChangeEndBar_(int index)
{
    std::cout << "index: " << index << std::endl;
}

} // namespace vell::qt
