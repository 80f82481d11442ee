/*
 * Saves a show's change log in one of four ways, picked by exactly one option, then prints what
 * the save returned and the log's file name. The whole command line, version text included, is
 * checked before the show is opened, so a usage error saves nothing.
 */
#include "Commands.h"
#include "TemporarySettingsFolder.h"

#include "harness/HeadlessInterface.h"

#include "kit/Path.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

namespace showtool {
namespace {

// A whole number of int range, sign allowed: the facade judges the range of versions.
int ParsePart(const std::string& part, const std::string& text)
{
    // strtol sets end only for a part that is not empty, so the test for an empty part must come
    // before *end is read.
    char* end = nullptr;
    errno = 0;
    const long value = part.empty() ? 0 : std::strtol(part.c_str(), &end, 10);
    // strtol itself skips leading blanks and accepts a plus sign, so " 1" and "+1" need their own
    // test; "-1" passes. ERANGE covers platforms where long is no wider than int.
    if (part.empty() || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX ||
        part.find_first_of(" \t+") != std::string::npos)
        throw UsageError("version \"" + text + "\" is not M.m");
    return static_cast<int>(value);
}

std::pair<int, int> ParseVersion(const std::string& text)
{
    // The split is at the first dot: "1.2.3" gives "1" and "2.3", and the second is refused
    // because strtol stops at its dot.
    const size_t dot = text.find('.');
    if (dot == std::string::npos)
        throw UsageError("version \"" + text + "\" is not M.m");
    return {ParsePart(text.substr(0, dot), text), ParsePart(text.substr(dot + 1), text)};
}

} // namespace

int RunSave(Arguments& args)
{
    const bool newMajor = args.Flag("--new-major");
    const bool newMinor = args.Flag("--new-minor");
    const bool copy = args.Flag("--copy");
    const std::optional<std::string> version = args.Option("--version");
    args.CheckNoneLeft(1);
    const std::string folder = args.Positional(0, "show folder");
    // The sum counts the options given: none makes 0 and --copy with --version makes 2, both
    // refused.
    if (int(newMajor) + int(newMinor) + int(copy) + int(version.has_value()) != 1)
        throw UsageError("give one of --new-major, --new-minor, --copy and --version M.m");
    const std::optional<std::pair<int, int>> chosen = version ? std::optional(ParseVersion(*version)) : std::nullopt;

    TemporarySettingsFolder settings;
    HeadlessInterface show(folder, settings.Path());
    std::string saved;
    // In the last branch only --new-major or --new-minor is left, so a false newMajor means a new
    // minor version.
    if (chosen)
        saved = show.SaveChangelog(chosen->first, chosen->second);
    else if (copy)
        saved = show.SaveChangelogCopy();
    else
        saved = show.SaveChangelog(newMajor);
    std::cout << saved << "\n" << kit::path::basename(show.GetChangelogFilename()) << "\n";
    return 0;
}

} // namespace showtool
