/*
 * Pairs a score page number with its tick in a small value that is set on construction and then
 * only read; a default one is page 1 at tick 0.
 */
#pragma once

#include <cstdint>
#include <string>

namespace TL {

// The printed score page that starts at a tick.
class PageNum {
public:
    PageNum() = default;
    PageNum(uint32_t tick, uint32_t page) : tick_(tick), page_(page) {}

    uint32_t tick() const { return tick_; }
    uint32_t page() const { return page_; }
    unsigned char code() const { return 'p'; }
    // "12".
    std::string as_string() const { return std::to_string(page_); }

    // The tick counts as well: page 12 at two different ticks is unequal.
    friend bool operator==(const PageNum& a, const PageNum& b) { return a.tick_ == b.tick_ && a.page_ == b.page_; }
    friend bool operator!=(const PageNum& a, const PageNum& b) { return !(a == b); }

private:
    uint32_t tick_ = 0;
    uint32_t page_ = 1;
};

} // namespace TL
