/*
 * Takes a command line apart by consuming it: Flag and Option erase what they recognize from
 * args_, and what remains counts as positional. Commands must therefore ask for their options
 * first, then call CheckNoneLeft and read positionals by index; an option still in the list would
 * shift the indexes.
 */
#include "Arguments.h"

#include <algorithm>

namespace showtool {

Arguments::Arguments(std::vector<std::string> args) : args_(std::move(args)) {}

const std::string& Arguments::Positional(size_t index, const char* name) const
{
    if (index >= args_.size())
        throw UsageError(std::string("missing argument <") + name + ">");
    // The reference points into args_, so a later Flag or Option can invalidate it.
    return args_[index];
}

size_t Arguments::PositionalCount() const
{
    return args_.size();
}

bool Arguments::Flag(const std::string& name)
{
    auto it = std::find(args_.begin(), args_.end(), name);
    if (it == args_.end())
        return false;
    // Only the first occurrence goes; a repeated flag stays behind for CheckNoneLeft to refuse.
    args_.erase(it);
    return true;
}

std::optional<std::string> Arguments::Option(const std::string& name)
{
    auto it = std::find(args_.begin(), args_.end(), name);
    if (it == args_.end())
        return std::nullopt;
    if (it + 1 == args_.end())
        throw UsageError("option " + name + " needs a value");
    std::string value = *(it + 1);
    args_.erase(it, it + 2);
    return value;
}

void Arguments::CheckNoneLeft(size_t maxPositionals) const
{
    for (size_t i = 0; i < args_.size(); ++i) {
        if (args_[i].rfind("--", 0) == 0)
            throw UsageError("unknown option \"" + args_[i] + "\"");
    }
    if (args_.size() > maxPositionals)
        throw UsageError("unexpected argument \"" + args_[maxPositionals] + "\"");
}

long long ParseWholeNumber(const std::string& text, const std::string& what, long long min,
                           std::optional<long long> max)
{
    size_t used = 0;
    long long value = 0;
    try {
        value = std::stoll(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // used catches trailing text: 12x stops after 2 of 3 characters. Empty, non-numeric and
    // overflowing text arrives here with used at 0.
    if (used == 0 || used != text.size() || value < min || (max && value > *max)) {
        std::string range = "from " + std::to_string(min);
        if (max)
            range += " to " + std::to_string(*max);
        throw UsageError(what + " \"" + text + "\" is not a whole number " + range);
    }
    return value;
}

} // namespace showtool
