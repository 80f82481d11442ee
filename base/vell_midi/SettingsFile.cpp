/*
 * Reads and writes a small JSON settings file whose root carries a format name and a version. Read
 * parses the whole file, checks both members and only then passes the root to the caller's
 * function; a syntax error or standard exception on the way becomes a line on standard error and a
 * false result. Write puts the same two members in front of the caller's text.
 */
#include "SettingsFile.h"

#include "vell_core/JsonDocument.h"
#include "vell_core/JsonSyntaxError.h"
#include "vell_core/WriteFileAtomically.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

namespace vell_midi {
namespace {

constexpr int64_t kFormatVersion = 1;

// The words these files have always used in their refusals.
constexpr vell::JsonWording kWording{"top level", "missing", true};

} // namespace

SettingsFile::SettingsFile(std::string path, std::string format) : path_(std::move(path)), format_(std::move(format))
{
}

bool SettingsFile::Read(const std::function<void(const vell::JsonValue& root)>& read) const
{
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        if (errno != ENOENT)
            Report_(std::strerror(errno));
        return false;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) {
        Report_("cannot be read");
        return false;
    }
    try {
        const vell::JsonDocument document(bytes.str(), "", kWording);
        const vell::JsonValue root = document.Root();
        if (root.Member("format").String() != format_)
            root.Member("format").Fail("must be \"" + format_ + "\"");
        // A version of 0 or less fails this range; 2 or more passes it and is refused below, where
        // the message can say that the file is too new.
        const int64_t version = root.Member("formatVersion").Integer(1, INT64_MAX);
        if (version > kFormatVersion)
            root.Member("formatVersion").Fail(std::to_string(version) + " is newer than this program reads (1)");
        read(root);
        return true;
    } catch (const vell::JsonSyntaxError& e) {
        Report_("not JSON at offset " + std::to_string(e.Offset()) + ": " + e.Reason());
    } catch (const std::exception& e) {
        Report_(e.what());
    }
    return false;
}

void SettingsFile::Write(const std::string& members) const
{
    // The text goes in unchecked after a comma, so members must hold at least one member and end
    // without a comma.
    vell::WriteFileAtomically(path_, "{\n  \"format\": \"" + format_ + "\",\n  \"formatVersion\": " +
                                         std::to_string(kFormatVersion) + ",\n" + members + "}\n");
}

void SettingsFile::Report_(const std::string& defect) const
{
    std::ostringstream line;
    line << path_ << ": " << defect << "; the defaults are used until the next change rewrites the file\n";
    std::cerr << line.str() << std::flush;
}

} // namespace vell_midi
