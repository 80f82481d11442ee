#pragma once

#include <string>

namespace demo_show {

// A folder filled beside its final place and then moved there whole, so that
// readers see the old folder or the complete new one, never a half-written one.
class StagingFolder {
public:
    // Creates the hidden folder "<parent>/.<name>.XXXXXX"; std::runtime_error when
    // parent is no folder that can be written.
    StagingFolder(const std::string& parent, const std::string& name);
    // Removes the staging folder with everything in it unless it was committed.
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    // A path inside the staging folder.
    std::string Path(const std::string& relative) const;
    // Moves the staging folder to "<parent>/<name>", replacing a folder there in one
    // step, and removes the replaced one. Call it once. std::runtime_error on
    // failure, with the old folder in place.
    void Commit();

private:
    std::string target_;
    std::string staging_;
};

} // namespace demo_show
