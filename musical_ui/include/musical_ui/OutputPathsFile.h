#pragma once

#include "vell_core/OutputPath.h"

#include <map>
#include <string>

namespace vell::qt {

// The show folder's "outputpathdevices.json": which device plays each output path on this
// machine. Apart from the window, so that it can be fed any bytes.
class OutputPathsFile {
public:
    // The path id to (id, empty name, device id) map of the file; std::runtime_error
    // for a file that is missing or not of the expected shape.
    static std::map<std::string, CL::OutputPath> Load(const std::string& filePath);
    // Replaces the file atomically with each entry's key and device id, in key order;
    // std::runtime_error when it cannot be written, the old file then untouched.
    static void Save(const std::string& filePath, const std::map<std::string, CL::OutputPath>& paths);
};

} // namespace vell::qt
