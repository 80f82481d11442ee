#pragma once

#include <string>

namespace gui {

// A flow-control status for the user interface: "Vamp", "Repeat", "Skip", "Caesura"
// or the empty text, with a count.
class StatusFlowControl {
public:
    StatusFlowControl() = default;
    StatusFlowControl(std::string type, int count) : type_(std::move(type)), count_(count) {}

    std::string GetType() const { return type_; }
    int GetCount() const { return count_; }
    // Through the GUI dispatcher.
    void Send() const;

private:
    std::string type_;
    int count_ = 0;
};

} // namespace gui
