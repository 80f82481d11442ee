/*
 * Checks that the list of active sounds follows a run from start to end where nothing can be
 * heard. The controller gets one event from a list in memory and plays it twice, first by player
 * id and then by event id. Each time the row has to appear at once and leave when the run is done.
 */
#include "sfx/SfxPlayerControllerImpl.h"

#include "EventList.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using vell::audio::SfxPlayerControllerImpl;
using vell::audio::SfxType;
using vell::audio::sfx::SfxDto;
using sfx_test::WaitFor;

namespace {

// Without a sound server every run ends at once, and its row goes with it.
TEST(SfxControllerWithoutAServer, APlayedRowLeavesWhenItsRunHasEnded)
{
    setenv("TESSALY_SFX_DATA", SFX_DATA_FOLDER, 1);
    auto events = std::make_unique<sfx_test::EventList>();
    events->events = {
        SfxDto::builder().name("one").eventId("sfx.1").effectId("beep").type(SfxType::PRIMARY).volume(0.5f).build()};
    std::unique_ptr<vell::audio::SfxRepository> given = std::move(events);
    auto& controller = SfxPlayerControllerImpl::instance(given);
    controller.onSoundEffectsChanged();
    ASSERT_TRUE(WaitFor([&] { return controller.GetPlayer("sfx.1").has_value(); }));
    auto model = controller.getActiveAudioList();

    // The only event gets the first player id, 1. The second play returns the same id, so the
    // player is used again after its run has ended, and its row comes back.
    const uint64_t id = 1;
    ASSERT_TRUE(controller.play(id));
    EXPECT_TRUE(model->contains(id));
    EXPECT_TRUE(WaitFor([&] { return controller.Done(id) && !model->contains(id); }));

    EXPECT_EQ(controller.play(std::string("sfx.1")), id);
    EXPECT_TRUE(model->contains(id));
    EXPECT_TRUE(WaitFor([&] { return controller.Done(id) && !model->contains(id); }));
}

} // namespace
