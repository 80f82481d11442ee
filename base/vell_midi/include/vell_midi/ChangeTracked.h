#pragma once

namespace vell_midi {

// A displayed value with a flag that says whether it changed since the flag was last
// taken, so that a display sends only what changed.
template <typename T>
class ChangeTracked {
public:
    const T& Get() const { return value_; }

    // Raises the flag when value differs from the value held.
    void Update(const T& value)
    {
        if (value != value_) {
            value_ = value;
            changed_ = true;
        }
    }
    void MarkChanged() { changed_ = true; }
    // Returns the flag and clears it.
    bool TakeChanged()
    {
        const bool changed = changed_;
        changed_ = false;
        return changed;
    }

private:
    T value_{};
    bool changed_ = false;
};

} // namespace vell_midi
