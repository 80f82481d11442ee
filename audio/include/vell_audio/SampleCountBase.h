#pragma once

#include "vell_audio/SampleCountComparisonError.h"

#include <cmath>

namespace vell_audio {

// A count of frames together with the tempo scale at which it plays. The
// unscaled count is at the content's speed and kept as a real number; the
// scaled count is at the output's speed: round(unscaled / scale), halves away
// from zero.
template <typename Real = double, typename Integer = long long>
class SampleCountBase {
public:
    SampleCountBase() = default;
    explicit SampleCountBase(Integer unscaled) : unscaled_(static_cast<Real>(unscaled)) {}
    SampleCountBase(Integer unscaled, Real scale) : scale_(scale), unscaled_(static_cast<Real>(unscaled)) {}

    Integer GetScaled() const { return static_cast<Integer>(std::round(unscaled_ / scale_)); }
    Integer GetUnscaled() const { return static_cast<Integer>(std::round(unscaled_)); }

    Real GetScale() const { return scale_; }
    // The unscaled count stays.
    void SetScale(Real scale) { scale_ = scale; }

    // A product that rounds to no frame is stored as exactly 0.
    void SetScaled(Integer scaled)
    {
        unscaled_ = static_cast<Real>(scaled) * scale_;
        if (std::round(unscaled_) == 0)
            unscaled_ = 0;
    }
    void SetUnscaled(Integer unscaled) { unscaled_ = static_cast<Real>(unscaled); }

    // Moves to another scale keeping the scaled count.
    void SetScalePreserveScaledSampleCount(Real scale)
    {
        unscaled_ = unscaled_ / scale_ * scale;
        scale_ = scale;
    }

    void AddToUnscaledSampleCount(Integer frames) { unscaled_ += static_cast<Real>(frames); }

    // The operators below require equal scales: otherwise SampleCountComparisonError.
    SampleCountBase operator-(const SampleCountBase& other) const
    {
        ThrowIfScaleMismatch(other);
        return SampleCountBase(unscaled_ - other.unscaled_, scale_, Exact{});
    }
    SampleCountBase& operator+=(const SampleCountBase& other)
    {
        ThrowIfScaleMismatch(other);
        unscaled_ += other.unscaled_;
        return *this;
    }
    SampleCountBase& operator-=(const SampleCountBase& other)
    {
        ThrowIfScaleMismatch(other);
        unscaled_ -= other.unscaled_;
        return *this;
    }
    bool operator<(const SampleCountBase& other) const
    {
        ThrowIfScaleMismatch(other);
        return GetUnscaled() < other.GetUnscaled();
    }
    bool operator>(const SampleCountBase& other) const
    {
        ThrowIfScaleMismatch(other);
        return GetUnscaled() > other.GetUnscaled();
    }

private:
    struct Exact {};

    // An unscaled count that is not a whole number of frames.
    SampleCountBase(Real unscaled, Real scale, Exact) : scale_(scale), unscaled_(unscaled) {}

    void ThrowIfScaleMismatch(const SampleCountBase& other) const
    {
        if (!(std::fabs(scale_ - other.scale_) < Real(2.220446049250313e-16)))
            throw SampleCountComparisonError("Scale Mismatch. Comparison Invalid.");
    }

    Real scale_ = 1.0;
    Real unscaled_ = 0;
};

} // namespace vell_audio
