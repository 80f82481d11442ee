/*
 * Writes a small show to a temporary folder, opens it headless and gives tests a player, a probe
 * and a way to step. The log has to be filled before Open, because Write saves it as it stands at
 * that moment. MakeProbe and PlayUntilStopped use the opened show, so they need Open first.
 */
#include "TestShow.h"

#include "vell_core/WriteShowData.h"

TestShow::TestShow() : TestShow(std::vector<Song>{Song{"1", 0, 23040}}) {}

TestShow::TestShow(std::vector<Song> songs) : songs_(std::move(songs))
{
    log_.SetShowName("Test");
    log_.SetNetworks({CL::NetworkPath("lx", "Lighting desk", "10.0.0.5", 53000)});
    // Each song gets its log here, and Log later reaches the same one by calling AddSongLog again
    // with that number.
    for (const Song& song : songs_)
        log_.AddSongLog(song.number);
}

TestShow::~TestShow() = default;

HeadlessShow& TestShow::Open(const HeadlessShow::PlayerFactory& makePlayer)
{
    // The files have to exist before they are opened by name below.
    Write();
    show_ = OpenHeadless(folder_ / "Test.showdata", folder_ / "Test-1.0.logdata", makePlayer);
    // The first song is loaded at once, so the list of songs must not be empty.
    show_->GetPlayer().LoadSong(songs_.front().number);
    return *show_;
}

std::string TestShow::Write()
{
    vell_midi::ShowDescription show;
    show.showName = "Test";
    for (const Song& song : songs_) {
        vell_midi::SongDescription description;
        description.number = song.number;
        description.title = "Song " + song.number;
        description.startTick = song.start;
        description.midiFile = "data/" + song.number + ".mid";
        description.timeline.SetStartTickIndex(song.start);
        description.timeline.SetEndTickIndex(song.end);
        description.timeline.SetAudioStartTickIndex(song.start);
        description.timeline.SetAudioEndTickIndex(song.end);
        // These defaults start with the song. A list of the song's own replaces them completely,
        // including the entry at the start.
        description.timeline.GetMeters() = {TL::Meter(song.start, 4, 2)};
        description.timeline.GetTempos() = {TL::Tempo(song.start, 120)};
        if (!song.meters.empty()) {
            description.timeline.GetMeters().clear();
            for (const TL::Meter& meter : song.meters)
                description.timeline.GetMeters().push_back(meter);
        }
        if (!song.tempos.empty()) {
            description.timeline.GetTempos().clear();
            for (const TL::Tempo& tempo : song.tempos)
                description.timeline.GetTempos().push_back(tempo);
        }
        for (const TL::PageNum& page : song.pages)
            description.timeline.GetPageNums().push_back(page);
        for (const TL::BarsBeats& bar : song.bars)
            description.timeline.GetBarsBeats().push_back(bar);
        // Adds one default voice track to each song.
        description.voiceTracks.push_back({});
        show.songs.push_back(description);
    }
    vell_midi::WriteShowData(folder_ / "Test.showdata", show);
    log_.Save(folder_ / "Test-1.0.logdata");
    return folder_.Path().string();
}

std::unique_ptr<ProbeShowControl> TestShow::MakeProbe()
{
    // The probe gets the player's own song number, show data and user controls, so it works on the
    // player's active song and shouldn't outlive the show.
    SteppingPlayer& player = Player();
    auto probe = std::make_unique<ProbeShowControl>(player.GetActiveSongNumberRef(), show_->GetShowData(),
                                                    player.GetUserControls());
    // The song is loaded before the reset, so the reset works on its events.
    probe->LoadSong();
    probe->FullReset();
    return probe;
}

std::vector<SteppingPlayer::Report> TestShow::PlayUntilStopped(int maxSteps)
{
    std::vector<SteppingPlayer::Report> reports;
    for (int i = 0; i < maxSteps; ++i) {
        reports.push_back(show_->Step());
        // The report that ends the run is kept as the last one. If the last report says Advanced,
        // the step limit was reached instead.
        if (reports.back().outcome != SteppingPlayer::Report::Outcome::Advanced)
            break;
    }
    return reports;
}
