#include "DemoChangeLog.h"

#include "SongBars.h"
#include "vell_core/Caesura.h"
#include "vell_core/Click.h"
#include "vell_core/Cut.h"
#include "vell_core/Fermata.h"
#include "vell_core/Marker.h"
#include "vell_core/Osc.h"
#include "vell_core/Repeat.h"
#include "vell_core/Sfx.h"
#include "vell_core/TempoScale.h"
#include "vell_core/Transpose.h"
#include "vell_core/Vamp.h"

#include <stdexcept>

namespace demo_show {
namespace {

constexpr const char* kLightingDesk = "lx";

// An effect of the shipped catalogue on the default output.
CL::SfxProperties Effect(const std::string& effectId, const std::string& name, float volume, int repeats,
                         uint16_t fadeInMs, uint16_t fadeOutMs)
{
    CL::SfxProperties properties;
    properties.setEffectId(effectId);
    properties.setName(name);
    properties.setVolume(volume);
    properties.setPan(0.5f);
    properties.setReverb(0.0f);
    properties.setRepeats(repeats);
    properties.setFadeIn(fadeInMs);
    properties.setFadeOut(fadeOutMs);
    return properties;
}

void AddEdits(const DemoSong& song, CL::SongLog& log)
{
    const SongBars bars(song);
    auto bar = [&bars](int number) { return bars.Start(number); };
    const uint32_t end = bar(bars.Count() + 1);
    for (const DemoSong::Section& section : song.sections)
        log.Add(CL::Marker(bar(section.bar), "Letter " + section.letter));

    if (song.number == "1") {
        // The intro vamps while the house settles, the lights go with letter A (after
        // the vamp, so they go once), and the conductor gets a pause and an
        // eighth-note click for the slower half.
        log.SetAttacca(CL::SongLog::kAttacca);
        log.Add(CL::Vamp(bar(1), bar(3), 2));
        log.Add(CL::Osc(bar(3), CL::OscProperties("/cue/1/go", kLightingDesk)));
        log.Add(CL::Caesura(bar(13)));
        log.Add(CL::Click(bar(13), bar(17), 4));
        log.Add(CL::Sfx(1920, "sfx.1", Effect("beep", "Beep", 1.0f, 0, 0, 0)));
    } else if (song.number == "2") {
        // The duet's second phrase is sung twice, the waltz ends a tone higher for
        // this cast, and the last chord is held until the applause.
        log.SetAttacca(CL::SongLog::kPlain);
        log.Add(CL::Repeat(bar(5), bar(9), 2));
        log.Add(CL::Transpose(bar(17), end, 2));
        log.Add(CL::Fermata(bar(20), end));
        // Rain under the whole duet, faded in and out.
        log.Add(CL::Sfx(0, "sfx.2", Effect("rain", "Rain", 0.5f, -1, 1000, 2000), true));
    } else if (song.number == "10") {
        // Left out in this production; when it is played, two bars are cut, the key
        // change has its own lighting cue and the last bars broaden.
        log.SetAttacca(CL::SongLog::kSkip);
        log.Add(CL::Cut(bar(7), bar(9)));
        log.Add(CL::Osc(bar(11), CL::OscProperties("/cue/2/go", kLightingDesk)));
        log.Add(CL::TempoScale(bar(19), end, 0.9f));
    } else {
        throw std::logic_error("no change log edits for song " + song.number);
    }
}

} // namespace

CL::ChangeLog DemoChangeLog(const std::vector<DemoSong>& songs)
{
    CL::ChangeLog log;
    log.SetVersion(cmn::VELLVersion(1, 0));
    log.SetShowName("Demo Show");
    log.SetCustomerName("Demo Theatre");
    log.SetNetworks({CL::NetworkPath(kLightingDesk, "Lighting desk", "127.0.0.1", 53000)});
    for (const DemoSong& song : songs)
        AddEdits(song, log.AddSongLog(song.number));
    return log;
}

} // namespace demo_show
