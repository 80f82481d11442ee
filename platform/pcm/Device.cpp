/*
 * Opens an output by its id and creates the rings and pull streams that feed it. Open pairs a
 * backend, which takes the periods, with a pacer, which says when each is due, and gives both to
 * one Engine. The Device shares that engine with each ring and stream it creates, and forwards its
 * remaining calls to it.
 */
#include "pcm/Device.h"

#include "AlsaBackend.h"
#include "DevicePacer.h"
#include "Engine.h"
#include "LockstepPacer.h"
#include "ManualPacer.h"
#include "PullStreamImpl.h"
#include "RingImpl.h"
#include "SteadyPacer.h"
#include "VirtualCard.h"
#include "VirtualBackend.h"
#include "VirtualState.h"

#include <cerrno>
#include <chrono>

namespace pcm {
namespace {

const std::string kVirtualPrefix = "virtual:";

// How long closing a sound card's device waits for its stop and close: a sound server
// that hangs would hold them for its own time limits (half a minute each), and with
// them the end of the program.
constexpr std::chrono::milliseconds kCardClosePatience{2000};

// The lower limit on the rate keeps the 10 ms period in AlsaBackend::Configure at one frame or
// more (100 / 100 = 1); DevicePacer divides by that period. The 16 bits match the one sample
// format that backend sets.
bool IsSupported(const Format& format)
{
    return format.bitsPerSample == 16 && format.channels >= 1 && format.channels <= 8 && format.rate >= 100 &&
           format.rate <= 384000;
}

Result OpenVirtual(const std::string& name, std::shared_ptr<Engine>& out)
{
    // The unnamed device has no registry entry, so it has no faults to check and is never busy: it
    // can be opened several times at once.
    if (name.empty()) {
        out = std::make_shared<Engine>(std::make_unique<VirtualBackend>(nullptr), std::make_unique<SteadyPacer>(0),
                                       nullptr, sys::WorkerThread::Priority::Normal);
        return 0;
    }
    std::shared_ptr<VirtualState> state = VirtualRegistry::Instance().Get(name);
    // Checked before the name is claimed, so that a failed open leaves it free.
    if (const Result fault = state->faults->Check(VirtualOptions::Operation::Open))
        return fault;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        // Tested and set under one lock, so that of two simultaneous opens of a name one gets
        // -EBUSY.
        if (state->open)
            return -EBUSY;
        state->open = true;
    }
    std::unique_ptr<Backend> backend;
    std::unique_ptr<Pacer> pacer;
    switch (state->options.mode) {
    case VirtualOptions::ClockMode::Real:
        pacer = std::make_unique<SteadyPacer>(0);
        break;
    case VirtualOptions::ClockMode::Manual:
        pacer = std::make_unique<ManualPacer>(*state->options.clock);
        break;
    case VirtualOptions::ClockMode::Lockstep:
        pacer = std::make_unique<LockstepPacer>(state);
        break;
    case VirtualOptions::ClockMode::Card: {
        auto card = std::make_unique<VirtualCard>(name, state);
        // The card is both backend and paced device. The pacer keeps a reference to it, so it is
        // made before the pointer is moved; the move leaves the card itself where it is. The
        // backend must live as long as the pacer uses it.
        pacer = std::make_unique<DevicePacer>(*card);
        backend = std::move(card);
        break;
    }
    }
    // Every mode but Card leaves the backend to be made here.
    if (!backend)
        backend = std::make_unique<VirtualBackend>(state);
    auto faults = state->faults;
    out = std::make_shared<Engine>(std::move(backend), std::move(pacer), std::move(faults),
                                   sys::WorkerThread::Priority::Normal);
    return 0;
}

}  // namespace

bool Device::IsVirtualId(const std::string& id)
{
    // "virtual:a" opens the name "a", and "virtual:" is the same as "virtual". An id such as
    // "virtually" has no colon and goes to ALSA.
    return id == "virtual" || id.compare(0, kVirtualPrefix.size(), kVirtualPrefix) == 0;
}

Result Device::Open(const std::string& id, std::unique_ptr<Device>& out)
{
    std::shared_ptr<Engine> engine;
    if (IsVirtualId(id)) {
        const Result result = OpenVirtual(id == "virtual" ? std::string() : id.substr(kVirtualPrefix.size()), engine);
        if (result != 0)
            return result;
    } else {
        std::unique_ptr<AlsaBackend> backend;
        const Result result = AlsaBackend::Open(id, backend);
        if (result != 0)
            return result;
        auto pacer = std::make_unique<DevicePacer>(*backend);
        // A sound card's thread gets high priority, unlike the virtual devices' threads.
        engine = std::make_shared<Engine>(std::move(backend), std::move(pacer), nullptr,
                                          sys::WorkerThread::Priority::High, id, kCardClosePatience);
    }
    out.reset(new Device(id, std::move(engine)));
    return 0;
}

Device::Device(std::string id, std::shared_ptr<Engine> engine) : id_(std::move(id)), engine_(std::move(engine)) {}

Device::~Device()
{
    // Closed explicitly, because rings and streams were given the same engine and letting go of
    // engine_ alone might not end it.
    Close();
}

Result Device::CreateRing(uint32_t bytes, const Format& format, std::unique_ptr<Ring>& out)
{
    // The format is checked first, so the division is not reached with zero channels. The size
    // must be whole frames: for 16-bit stereo, 4096 bytes pass and 4098 do not.
    if (!IsSupported(format) || bytes == 0 || bytes % format.BytesPerFrame() != 0)
        return -EINVAL;
    auto impl = std::make_unique<RingImpl>(engine_, bytes, format);
    // The engine gets a reference and ownership stays here, to be moved into the Ring on success;
    // the object keeps its address. On failure, out is left untouched.
    const Result result = engine_->Attach(*impl, format);
    if (result != 0) {
        impl.reset();
        return result;
    }
    out = std::make_unique<Ring>(std::move(impl));
    return 0;
}

Result Device::CreatePullStream(const Format& format, RenderSource& source, std::unique_ptr<PullStream>& out)
{
    if (!IsSupported(format))
        return -EINVAL;
    // The source is passed by reference and stays the caller's to own.
    auto impl = std::make_unique<PullStreamImpl>(engine_, source, format.channels);
    const Result result = engine_->Attach(*impl, format);
    if (result != 0)
        return result;
    out = std::make_unique<PullStream>(std::move(impl));
    return 0;
}

Underruns Device::GetUnderruns() const
{
    return engine_->GetUnderruns();
}

bool Device::Sounding() const
{
    return engine_->Sounding();
}

int64_t Device::GetRenderLead() const
{
    return engine_->RenderLead();
}

Result Device::Close()
{
    // This can run twice, by the caller and then by the destructor, so the engine's Close has to
    // accept a repeated call.
    return engine_->Close();
}

}  // namespace pcm
