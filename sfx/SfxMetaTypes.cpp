/*
 * Registers with Qt, under their spelled-out names, the types that proxies, mediator and
 * controller pass through signals, so that queued connections can copy the arguments.
 */
#include "sfx/SfxMetaTypes.h"

#include "sfx/SfxDto.h"

#include <QMetaType>

#include <cstdint>
#include <future>
#include <memory>
#include <string>

namespace vell::audio {

void RegisterSfxMetaTypes()
{
    qRegisterMetaType<sfx::SfxDto>("vell::audio::sfx::SfxDto");
    qRegisterMetaType<uint64_t>("uint64_t");
    qRegisterMetaType<std::string>("std::string");
    qRegisterMetaType<const wchar_t*>("const wchar_t*");
    // std::promise cannot be copied, so the promises travel in a shared_ptr, which a queued call
    // can copy.
    qRegisterMetaType<std::shared_ptr<std::promise<void>>>("std::shared_ptr<std::promise<void>>");
    qRegisterMetaType<std::shared_ptr<std::promise<float>>>("std::shared_ptr<std::promise<float>>");
    qRegisterMetaType<std::shared_ptr<std::promise<bool>>>("std::shared_ptr<std::promise<bool>>");
    qRegisterMetaType<std::shared_ptr<std::promise<const sfx::SfxDto*>>>(
        "std::shared_ptr<std::promise<const vell::audio::sfx::SfxDto*>>");
}

} // namespace vell::audio
