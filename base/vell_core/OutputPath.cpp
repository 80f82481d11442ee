/*
 * Holds an output path and its device, with equality and ordering over the same four fields.
 */
#include "vell_core/OutputPath.h"

#include <tuple>

namespace CL {

OutputPath::OutputPath(std::string id, std::string name, std::string deviceId, std::string deviceName)
    : id_(std::move(id)), name_(std::move(name)), deviceId_(std::move(deviceId)), deviceName_(std::move(deviceName))
{
}

bool operator==(const OutputPath& a, const OutputPath& b)
{
    return std::tie(a.id_, a.name_, a.deviceId_, a.deviceName_) == std::tie(b.id_, b.name_, b.deviceId_, b.deviceName_);
}

bool operator<(const OutputPath& a, const OutputPath& b)
{
    // The id decides first and the device name last. Sharing the fields of == means that neither
    // path sorts before the other exactly when they are equal.
    return std::tie(a.id_, a.name_, a.deviceId_, a.deviceName_) < std::tie(b.id_, b.name_, b.deviceId_, b.deviceName_);
}

} // namespace CL
