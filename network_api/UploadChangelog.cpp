#include "vell_networking/UploadChangelog.h"

#include "EditorCodeCheck.h"
#include "vell_core/DataVector.h"
#include "vell_networking/NetworkApiInterface.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <exception>
#include <stdexcept>
#include <vector>

namespace vell::networking {

namespace {

// The file's bytes as stored; empty when it cannot be read.
vell::core::DataVector ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes;
    try {
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        // The stream throws on a read error (a folder, a failing disk): never send part of a file.
        return {};
    }
    return vell::core::DataVector(bytes.data(), bytes.size());
}

void PrintFailure(int code, const std::string& message)
{
    std::cout << "result.code = " << code << std::endl;
    std::cout << "result.message = " << message << std::endl;
}

} // namespace

bool UploadChangelog(const std::string& editorCode, const std::string& path, int major, int minor,
                     const std::string& accountHash, vell::LicenseType productType)
{
    // The server keys versions by 8-bit numbers: a wider one would overwrite another version.
    if (major < 0 || major > 255 || minor < 0 || minor > 255)
        throw std::out_of_range("Change-log version " + std::to_string(major) + "." + std::to_string(minor) +
                                " cannot be uploaded: major and minor must each be 0 to 255.");
    RequireEditorCode(editorCode);

    const vell::core::DataVector data = ReadWholeFile(path);
    if (data.size() == 0) {
        PrintFailure(0, "The change-log file is empty or cannot be read: " + path);
        return false;
    }

    NetworkApiInterface client;
    client.SetCredentials(accountHash, editorCode, productType);
    const auto result =
        client.SendChangelogByVersion(data, static_cast<uint8_t>(major), static_cast<uint8_t>(minor));
    if (result.code == NetworkApiInterface::API_SUCCESS)
        return true;
    PrintFailure(result.code, result.GetDisplayMessage());
    return false;
}

} // namespace vell::networking
