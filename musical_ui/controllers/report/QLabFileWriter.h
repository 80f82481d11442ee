#pragma once

#include <memory>
#include <ostream>
#include <string>

class Interface;

namespace vell {

// Writes the network patch definition that lets an outside show-control program build
// cues for the OSC commands this program accepts under /vell. The show is asked only for
// its song numbers (the default song of the play command).
class QLabFileWriter {
public:
    explicit QLabFileWriter(std::shared_ptr<Interface> player);

    // The same for every show.
    static std::string FileName();
    // The whole document in one write. Without a player std::runtime_error.
    void Write(std::ostream& out) const;

private:
    std::shared_ptr<Interface> player_;
};

} // namespace vell
