#include "KeptFile.h"

#include "vell_core/WriteFileAtomically.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>

namespace showtool {

KeptFile::KeptFile(std::string path) : path_(std::move(path))
{
    std::ifstream in(path_, std::ios::binary);
    if (in)
        bytes_ = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

KeptFile::~KeptFile()
{
    try {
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
