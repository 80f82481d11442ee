#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace showtool {

// A wrong command line: the tool prints the message and the usage and exits 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The arguments after the command name: positional values and "--name [value]" options.
class Arguments {
public:
    explicit Arguments(std::vector<std::string> args);

    // The positional argument at index; a UsageError naming it when absent.
    const std::string& Positional(size_t index, const char* name) const;
    size_t PositionalCount() const;

    // True when "--name" was given (and removes it from the positionals).
    bool Flag(const std::string& name);
    // The value after "--name" when given; a UsageError when the value is missing.
    std::optional<std::string> Option(const std::string& name);

    // A UsageError for anything not consumed by Flag/Option and beyond maxPositionals.
    void CheckNoneLeft(size_t maxPositionals) const;

private:
    std::vector<std::string> args_;
};

// The whole number text spells, from min (up to max when given); otherwise a UsageError
// naming what it is.
long long ParseWholeNumber(const std::string& text, const std::string& what, long long min,
                           std::optional<long long> max = std::nullopt);

} // namespace showtool
