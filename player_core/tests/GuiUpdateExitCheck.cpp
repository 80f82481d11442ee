// A program that prepares the GUI feed for the exit, with its generator running, and
// then destroys it: the process must end normally, with the feed's console lines.
#include "TestShow.h"

#include "player_core/gui/GuiUpdate.h"

int main()
{
    TestShow show;
    show.Open();
    gui::GuiUpdate feed(show.Player(), [](uint32_t*) { return false; });
    feed.StartUpdateGenerator();
    feed.Unpause();
    feed.PrepareForExit();
    return 0;
}
