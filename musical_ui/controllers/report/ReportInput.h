#pragma once

#include "vell_core/NetworkPath.h"
#include "vell_core/VellEvent.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace vell::qt {

// The facts at the top of the event report, as read from the open show (not escaped).
struct ReportHeader {
    QString showName;
    QString customerName;
    QString showIdentifier;
    QString version;
    QString logDate;
    QString todaysDate;
    QString outputPath;
};

// One event of a song with its places in the song's bars: a location is the bar/beat text
// of the beat at or below the tick, its offset the ticks from that beat to the tick.
struct ReportEvent {
    cmn::VellEvent event;
    QString inLocation;
    QString outLocation;
    uint32_t inOffset = 0;
    uint32_t outOffset = 0;
};

struct ReportSong {
    QString number;
    // Empty when the show data names no title.
    QString name;
    // 0 play when cued, 1 attacca, 2 skipped.
    int attacca = 0;
    // Unsorted: the report orders them.
    std::vector<ReportEvent> events;
};

// Everything the event report shows, songs in the order they appear.
struct ReportInput {
    ReportHeader header;
    std::vector<ReportSong> songs;
    std::vector<CL::NetworkPath> networks;
    QString oscListenPort;
};

} // namespace vell::qt
