/*
 * Defines construction and destruction of an object that only carries a signal.
 */
#include "controllers/timeline/TimelineModel.h"

namespace vell::qt {

TimelineModel::TimelineModel(QObject* parent) : QObject(parent) {}

TimelineModel::~TimelineModel() = default;

} // namespace vell::qt
