/*
 * Reads and writes the map from output path ids to hardware ids as a JSON object with one array,
 * "outputpaths". Loading checks the file from the outside in (file, syntax, member, array, each
 * entry) and turns the problems it finds into a runtime_error with a text for the user, so a
 * caller gets a complete map or an exception. Saving builds the text by hand and replaces the file
 * in one step.
 */
#include "musical_ui/OutputPathsFile.h"

#include "vell_core/JsonDocument.h"
#include "vell_core/JsonSyntaxError.h"
#include "vell_core/WriteFileAtomically.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace vell::qt {

namespace {

// A JSON string literal: quotes, backslashes and control characters escaped, every
// other byte as it is.
std::string JsonString(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// A member that is missing or not a string, or an entry that is no object, counts as
// missing.
bool HasString(const vell::JsonValue& object, const char* name)
{
    try {
        if (!object.Has(name))
            return false;
        // Called only for its exception, which a value of another type raises.
        object.Member(name).String();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

std::map<std::string, CL::OutputPath> OutputPathsFile::Load(const std::string& filePath)
{
    std::ifstream file(filePath, std::ios::binary);
    // On Linux a directory can be opened as a stream and fails only when read, hence the separate
    // check.
    if (!file.is_open() || std::filesystem::is_directory(filePath))
        throw std::runtime_error("The Output path config file " + filePath + " does not exist.");
    std::stringstream text;
    text << file.rdbuf();

    std::unique_ptr<vell::JsonDocument> document;
    try {
        document = std::make_unique<vell::JsonDocument>(text.str());
    } catch (const vell::JsonSyntaxError& e) {
        throw std::runtime_error("The output path config file has a parse error: " + std::to_string(e.Code()) + " " +
                                 e.Reason());
    }
    const vell::JsonValue root = document->Root();
    bool hasMember = false;
    // Has() may throw when the root is no object, for example a bare array; that counts as a
    // missing member.
    try {
        hasMember = root.Has("outputpaths");
    } catch (const std::exception&) {
        hasMember = false;
    }
    if (!hasMember)
        throw std::runtime_error(
            "The output path config file does not contain a field called \"outputpaths\" and cannot be read.");
    std::vector<vell::JsonValue> entries;
    try {
        entries = root.Member("outputpaths").Elements();
    } catch (const std::exception&) {
        throw std::runtime_error(
            "The output path config file's \"outputpaths\" member is not an array and cannot be read.");
    }

    std::map<std::string, CL::OutputPath> paths;
    std::string previousId;
    for (const vell::JsonValue& entry : entries) {
        // An entry without an id can be named only by its neighbour, so the message uses the id
        // read before it.
        if (!HasString(entry, "id")) {
            const std::string where = previousId.empty()
                                          ? std::string("The first outputpath found ")
                                          : "The outputpath after the outputpath with id " + previousId + " ";
            throw std::runtime_error(where + " does not have an id. Failing.");
        }
        const std::string id = entry.Member("id").String();
        previousId = id;
        if (!HasString(entry, "hwid")) {
            const std::string where =
                id.empty() ? std::string("The first outputpath found ") : "The outputpath with id " + id + " ";
            throw std::runtime_error(where + " does not have a hwid. Failing.");
        }
        // A repeated id overwrites the earlier entry: of two entries "a" the later hwid stays. An
        // empty array gives an empty map.
        paths[id] = CL::OutputPath(id, {}, entry.Member("hwid").String());
    }
    return paths;
}

// Entries come out in the map's order, sorted by id, not in the order of the file they were loaded
// from. An empty map writes {"outputpaths":[]}, which Load accepts.
void OutputPathsFile::Save(const std::string& filePath, const std::map<std::string, CL::OutputPath>& paths)
{
    std::string text = "{\"outputpaths\":[";
    bool first = true;
    for (const auto& [id, path] : paths) {
        // The comma goes before each entry but the first, since JSON allows none after the last.
        if (!first)
            text += ",";
        first = false;
        text += "{\"id\":" + JsonString(id) + ",\"hwid\":" + JsonString(path.GetDeviceId()) + "}";
    }
    text += "]}";
    vell::WriteFileAtomically(filePath, text);
}

} // namespace vell::qt
