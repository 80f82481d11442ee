/*
 * Runs showtool through a shell, and decodes the WAV files it renders from fixed header offsets; a
 * path with spaces must go through Quoted before it joins the arguments.
 */
#include "ShowtoolRun.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstring>

ShowtoolRun Showtool(const std::string& arguments, const std::string& prelude)
{
    ShowtoolRun run;
    // The shell parses the whole string, so the prelude can set variables or limits and the
    // arguments can redirect.
    FILE* pipe = popen((prelude + SHOWTOOL + " " + arguments).c_str(), "r");
    if (pipe == nullptr)
        return run;
    char chunk[4096];
    size_t count = 0;
    while ((count = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        run.out.append(chunk, count);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Quoted(const std::string& path)
{
    // A quote inside closes the string, adds an escaped quote and reopens: a'b becomes 'a'\''b'.
    std::string quoted = "'";
    for (const char c : path)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

namespace {

template <typename T>
T Read(const std::string& bytes, size_t at)
{
    T value{};
    // A field reaching past the end stays zero.
    if (at + sizeof value <= bytes.size())
        std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

} // namespace

Wav ReadWav(const std::string& bytes)
{
    Wav wav;
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0)
        return wav;
    wav.format = Read<uint16_t>(bytes, 20);
    wav.channels = Read<uint16_t>(bytes, 22);
    wav.rate = Read<uint32_t>(bytes, 24);
    wav.bits = Read<uint16_t>(bytes, 34);
    wav.dataBytes = Read<uint32_t>(bytes, 40);
    // Counted from the file's size, not dataBytes; an odd last byte is dropped.
    wav.samples.resize((bytes.size() - 44) / 2);
    std::memcpy(wav.samples.data(), bytes.data() + 44, wav.samples.size() * 2);
    return wav;
}
