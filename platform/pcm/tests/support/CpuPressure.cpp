/*
 * Measures CPU pressure as the growth of the kernel's running total between construction and a
 * call of Share. Both readings go through ReadWaited, which takes the total from the "some" line
 * and gives nothing when the file or the field is absent. Share can be called repeatedly, each
 * time over the whole stretch.
 */
#include "CpuPressure.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace pcm_test {

CpuPressure::CpuPressure(std::string path)
    : path_(std::move(path)), started_(std::chrono::steady_clock::now()), waitedBefore_(ReadWaited(path_))
{
}

std::optional<uint64_t> CpuPressure::ReadWaited(const std::string& path)
{
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind != "some")
            continue;
        for (std::string field; fields >> field;) {
            if (field.rfind("total=", 0) == 0) {
                try {
                    return std::stoull(field.substr(6));
                } catch (const std::exception&) {
                    return std::nullopt;
                }
            }
        }
    }
    return std::nullopt;
}

double CpuPressure::Share() const
{
    const std::optional<uint64_t> waited = ReadWaited(path_);
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started_).count();
    if (!waitedBefore_ || !waited || *waited < *waitedBefore_ || elapsed <= 0)
        return 0.0;
    // 250000 us waited in 1000000 us gives 0.25. The readings and the clock are not taken
    // together, so the ratio is capped at 1.
    return std::min(1.0, static_cast<double>(*waited - *waitedBefore_) / static_cast<double>(elapsed));
}

}  // namespace pcm_test
