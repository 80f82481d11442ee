/*
 * Makes a uniquely named folder under TMPDIR, or /tmp when that is unset or empty, writes files
 * into it and removes it on destruction.
 */
#include "FuzzFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

FuzzFolder::FuzzFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vell-fuzz-XXXXXX";
    // mkdtemp fills in the X's in place, so pattern then holds the real path.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::cerr << "cannot make a folder like " << pattern << '\n';
        std::abort();
    }
    path_ = pattern;
}

FuzzFolder::~FuzzFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string FuzzFolder::Write(const std::string& name, const uint8_t* data, size_t size) const
{
    const std::string path = path_ + "/" + name;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing flushes buffered bytes, so the check below also sees a late write failure.
    file.close();
    if (!file) {
        std::cerr << "cannot write " << path << '\n';
        std::abort();
    }
    return path;
}
