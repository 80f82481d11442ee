#include "SettingsFile.h"

#include "vell_core/WriteFileAtomically.h"

#include <rapidjson/error/en.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

namespace vell_midi {
namespace {

constexpr int64_t kFormatVersion = 1;

} // namespace

SettingsFile::SettingsFile(std::string path, std::string format) : path_(std::move(path)), format_(std::move(format))
{
}

bool SettingsFile::Read(const std::function<void(const SettingsValue& root)>& read) const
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
    const std::string text = bytes.str();
    rapidjson::Document document;
    document.Parse<rapidjson::kParseValidateEncodingFlag>(text.c_str(), text.size());
    if (document.HasParseError()) {
        Report_(std::string("not JSON at offset ") + std::to_string(document.GetErrorOffset()) + ": " +
                rapidjson::GetParseError_En(document.GetParseError()));
        return false;
    }
    try {
        const SettingsValue root(document, "");
        if (root.Member("format").String() != format_)
            root.Member("format").Fail("must be \"" + format_ + "\"");
        const int64_t version = root.Member("formatVersion").Integer(1, INT64_MAX);
        if (version > kFormatVersion)
            root.Member("formatVersion").Fail(std::to_string(version) + " is newer than this program reads (1)");
        read(root);
        return true;
    } catch (const std::exception& e) {
        Report_(e.what());
        return false;
    }
}

void SettingsFile::Write(const std::string& members) const
{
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
