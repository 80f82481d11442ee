#pragma once

#include <string>
#include <string_view>
#include <type_traits>

namespace kit {

// Ends a CoutBuffer line: `buffer << kit::endl`.
struct EndOfLine {};
inline constexpr EndOfLine endl{};

// Collects one console line and writes it to standard output in a single write
// under a process-wide mutex, so lines of different threads never interleave.
class CoutBuffer {
public:
    // From now on the console lines of the whole process go to standard error: for a
    // command-line tool whose standard output carries its results.
    static void SendToStandardError();

    CoutBuffer() = default;
    CoutBuffer(const CoutBuffer&) = delete;
    CoutBuffer& operator=(const CoutBuffer&) = delete;
    // Writes what is left unless it is empty.
    ~CoutBuffer();

    CoutBuffer& operator<<(std::string_view text);
    CoutBuffer& operator<<(const char* text);
    CoutBuffer& operator<<(const std::string& text);
    CoutBuffer& operator<<(char c);
    // Printed as 0 or 1.
    CoutBuffer& operator<<(bool value);
    CoutBuffer& operator<<(double value);
    // Every other integer type, signed and unsigned char included, prints as a number.
    template <typename T,
              std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>, int> = 0>
    CoutBuffer& operator<<(T value)
    {
        if constexpr (std::is_signed_v<T>)
            return AppendSigned_(value);
        else
            return AppendUnsigned_(value);
    }
    // A pointer would silently print as a bool.
    CoutBuffer& operator<<(const void*) = delete;
    // Writes the line and a newline.
    CoutBuffer& operator<<(EndOfLine);

private:
    CoutBuffer& AppendSigned_(long long value);
    CoutBuffer& AppendUnsigned_(unsigned long long value);
    void Write_() noexcept;

    std::string line_;
};

} // namespace kit
