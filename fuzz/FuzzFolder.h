#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A private temporary folder for the fuzz targets whose readers take a path: made when
// the target first needs it, removed with everything in it when the process ends.
class FuzzFolder {
public:
    FuzzFolder();
    ~FuzzFolder();
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    const std::string& Path() const { return path_; }
    // Replaces the file name in the folder with the bytes and returns its path; aborts
    // when that fails, which is no finding of the reader.
    std::string Write(const std::string& name, const uint8_t* data, size_t size) const;

private:
    std::string path_;
};
