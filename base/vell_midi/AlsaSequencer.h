#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vell_midi {

// The ALSA sequencer's ports that other programs can write to.
class AlsaSequencer {
public:
    struct Port {
        int client = 0;
        int port = 0;
        std::string name;
    };

    // The writable ports of other processes, without the system client; nothing
    // when there is no sequencer (then one console line says why, once per process).
    static std::optional<std::vector<Port>> WritablePorts();
};

}  // namespace vell_midi
