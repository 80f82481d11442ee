/*
 * The constructor takes a snapshot of the file's bytes in memory; the destructor compares it with
 * what is at the path by then and undoes the difference. The work to be undone therefore has to
 * happen within the object's lifetime.
 */
#include "KeptFile.h"

#include "vell_core/WriteFileAtomically.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>

namespace showtool {

namespace {

// The bytes of a regular file; none for anything else.
std::optional<std::string> RegularFileBytes(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

KeptFile::KeptFile(std::string path) : path_(std::move(path)), bytes_(RegularFileBytes(path_))
{
    std::error_code error;
    // Something is there but gave no bytes: a folder, an unreadable file, or a dangling link,
    // since symlink_status does not follow links. A failed status query counts as something too,
    // so the destructor does not remove it.
    leaveAlone_ =
        !bytes_ && std::filesystem::symlink_status(path_, error).type() != std::filesystem::file_type::not_found;
}

KeptFile::~KeptFile()
{
    if (leaveAlone_)
        return;
    try {
        // An unchanged file is not written again.
        if (bytes_ && RegularFileBytes(path_) == bytes_)
            return;
        if (bytes_) {
            vell::WriteFileAtomically(path_, *bytes_);
        } else {
            std::error_code error;
            std::filesystem::remove(path_, error);
            if (error)
                std::cerr << "showtool: cannot remove " << path_ << ": " << error.message() << std::endl;
        }
    } catch (const std::exception& e) {
        std::cerr << "showtool: cannot put back " << path_ << ": " << e.what() << std::endl;
    }
}

} // namespace showtool
