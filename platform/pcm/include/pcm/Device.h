#pragma once

#include "pcm/Format.h"
#include "pcm/PullStream.h"
#include "pcm/RenderSource.h"
#include "pcm/Result.h"
#include "pcm/Ring.h"
#include "pcm/Underruns.h"

#include <memory>
#include <string>

namespace pcm {

class Engine;

// One open sound output. "virtual" and "virtual:<name>" open the virtual
// backend (see VirtualDevices); any other id is an ALSA PCM name. A device
// plays one ring or pull stream at a time, on its own consumer thread.
class Device {
public:
    static Result Open(const std::string& id, std::unique_ptr<Device>& out);
    static bool IsVirtualId(const std::string& id);

    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    const std::string& Id() const { return id_; }

    // -EBUSY while another ring or stream of this device exists; -EINVAL for a
    // format other than 16 bits or a size that is not whole frames.
    Result CreateRing(uint32_t bytes, const Format& format, std::unique_ptr<Ring>& out);
    Result CreatePullStream(const Format& format, RenderSource& source, std::unique_ptr<PullStream>& out);

    Underruns GetUnderruns() const;
    // How long before it is heard a period of sound is rendered, at most (0 for
    // a device that takes each period when it is due).
    int64_t GetRenderLead() const;
    // Whether the device plays its ring or stream now, at its own pace: a sound server
    // plays a new stream, or one on a sink it resumes, only some time after the stream
    // starts, and until the device has played a tenth of a second of it nobody knows
    // when what it is given is heard. A device without a clock of its own sounds as
    // soon as it plays.
    bool Sounding() const;

    // Ends consumption and closes the backend (a WAV capture is put in place).
    // Also done by the destructor.
    Result Close();

private:
    Device(std::string id, std::shared_ptr<Engine> engine);

    std::string id_;
    std::shared_ptr<Engine> engine_;
};

}  // namespace pcm
