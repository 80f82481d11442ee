#include "UndisturbedRun.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <numeric>
#include <sstream>
#include <utility>

namespace pcm_test {
namespace {

std::string Milliseconds(int64_t nanoseconds)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << static_cast<double>(nanoseconds) / 1e6 << " ms";
    return text.str();
}

std::string Seconds(int64_t nanoseconds)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(3) << static_cast<double>(nanoseconds) / 1e9 << " s";
    return text.str();
}

// How many of the stalls that left events out a reason names, and of the faults of ours.
constexpr size_t kNamedStalls = 5;
constexpr size_t kNamedFaults = 10;

bool Overlaps(int64_t from, int64_t to, const Stall& stall)
{
    return stall.from <= to && from <= stall.to;
}

// The longest the machine may have held threads up in a stall: the probe cannot tell where
// in its sleep it was held. Its time waiting for a busy processor counts too: a thread of
// ours is not sure to find another processor free (on a loaded machine, threads of ours ran
// dry beside probes that waited, while the probes free to run anywhere were not held).
int64_t Longest(const Stall& stall)
{
    return stall.to - stall.from;
}

void Add(std::string& list, const std::string& item)
{
    list += (list.empty() ? "" : "; ") + item;
}

// A stall as printed: how late, and when it ended, from the watch's start.
std::string Described(const Stall& stall, int64_t origin)
{
    return Milliseconds(stall.late) + " at " + Seconds(stall.to - origin);
}

// The faults, with the dry spells that overlap one another taken together: the device, the
// sound server and the program's log each see the one dry spell, and a burst of the
// device's underruns is one. A dry spell that only sources seeing them late saw (the
// device, the log) joins the server's last one before it, within their echoes, once for
// each source: the same dry spell seen late, while a run of them stays a run of faults.
std::vector<Fault> OneForEachDrySpell(const std::vector<Fault>& faults)
{
    struct Spell {
        Fault fault;
        std::vector<std::string> seen;
        bool server = false;
        int64_t echoes = 0;
        bool joined = false;
    };
    const auto add = [](std::vector<std::string>& seen, const std::string& what) {
        if (std::find(seen.begin(), seen.end(), what) == seen.end())
            seen.push_back(what);
    };
    std::vector<Fault> merged;
    std::vector<Fault> dry;
    for (const Fault& fault : faults)
        (fault.drySpell && !fault.what.empty() ? dry : merged).push_back(fault);
    std::sort(dry.begin(), dry.end(), [](const Fault& a, const Fault& b) { return a.from < b.from; });
    std::vector<Spell> spells;
    for (size_t i = 0; i < dry.size();) {
        Spell spell{dry[i], {dry[i].what}, dry[i].echoes == 0, dry[i].echoes};
        for (++i; i < dry.size() && dry[i].from <= spell.fault.to; ++i) {
            spell.fault.to = std::max(spell.fault.to, dry[i].to);
            add(spell.seen, dry[i].what);
            spell.server = spell.server || dry[i].echoes == 0;
            spell.echoes = std::max(spell.echoes, dry[i].echoes);
        }
        spells.push_back(spell);
    }
    for (size_t i = 0; i < spells.size(); ++i) {
        Spell& late = spells[i];
        if (late.server)
            continue;
        size_t j = i;
        while (j > 0 && !spells[j - 1].server)
            --j;
        if (j == 0 || late.fault.to - spells[j - 1].fault.to > late.echoes)
            continue;
        Spell& server = spells[j - 1];
        const bool seenAlready = std::any_of(late.seen.begin(), late.seen.end(), [&](const std::string& what) {
            return std::find(server.seen.begin(), server.seen.end(), what) != server.seen.end();
        });
        if (seenAlready)
            continue;
        for (const std::string& what : late.seen)
            add(server.seen, what);
        late.joined = true;
    }
    for (Spell& spell : spells) {
        if (spell.joined)
            continue;
        spell.fault.what = spell.seen[0];
        for (size_t k = 1; k < spell.seen.size(); ++k)
            spell.fault.what += (k + 1 == spell.seen.size() ? " and " : ", ") + spell.seen[k];
        merged.push_back(spell.fault);
    }
    return merged;
}

// Each fault of a run, with the stalls the probes saw in its stretch as they woke (how
// late, how much of it waiting for a busy processor, which probe): for reading a failure.
void PrintStallsNear(const Run& run)
{
    for (const Fault& fault : run.faults) {
        if (fault.what.empty())
            continue;
        std::cout << "  " << fault.what << ", " << Seconds(fault.from - run.machine.origin) << " to "
                  << Seconds(fault.to - run.machine.origin) << ":";
        size_t near = 0;
        for (const Stall& stall : run.machine.stalls) {
            if (!Overlaps(fault.from, fault.to, stall))
                continue;
            std::cout << (near++ == 0 ? " " : "; ") << Described(stall, run.machine.origin) << " ("
                      << Milliseconds(stall.waited) << " waiting for a processor)";
        }
        std::cout << (near == 0 ? " no stall" : "") << std::endl;
    }
}

}  // namespace

Judgement Judge(const Run& whole)
{
    Judgement judged;
    Run run = whole;
    run.faults = OneForEachDrySpell(whole.faults);
    const std::vector<Stall>& stalls = run.machine.stalls;
    // Faults in the order they end, each taking the fitting stall that ends first: the
    // most faults excused, one stall for one fault.
    std::vector<size_t> order(run.faults.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return run.faults[a].to < run.faults[b].to; });
    std::vector<bool> used(stalls.size(), false);
    // On busy processors a probe sees one wake-up held up, while the sound passes through a
    // chain of threads (ours, the sound server's) each of which may wait as long: a stall
    // at a fault's moment accounts for it whatever its length. Pressure alone excuses nothing.
    const bool busy = run.machine.cpuPressure > kBusyProcessors;
    // The dry spells a stall excused: the device restarted, and every later event was
    // placed on the time line it started afresh, so that stall may have moved them all.
    std::vector<std::pair<int64_t, size_t>> restarts;
    size_t unexcused = 0;
    for (const size_t f : order) {
        const Fault& fault = run.faults[f];
        if (fault.what.empty())
            continue;
        size_t best = stalls.size();
        for (size_t s = 0; s < stalls.size(); ++s) {
            if (used[s] || (!busy && Longest(stalls[s]) < fault.needs) || !Overlaps(fault.from, fault.to, stalls[s]))
                continue;
            if (best == stalls.size() || stalls[s].to < stalls[best].to)
                best = s;
        }
        if (best == stalls.size()) {
            if (++unexcused <= kNamedFaults)
                Add(judged.faults, fault.what);
        } else {
            used[best] = true;
            if (fault.drySpell)
                restarts.emplace_back(fault.from, best);
            Add(judged.excused, fault.what + " (a stall of " + Described(stalls[best], run.machine.origin) + ")");
        }
    }
    if (unexcused > kNamedFaults)
        Add(judged.faults, std::to_string(unexcused - kNamedFaults) + " more");
    // Whether the stall may have moved the event: it overlapped the event's stretch, or it
    // excused a dry spell before the event's end.
    const auto moves = [&](size_t s, const Stretch& event) {
        if (Longest(stalls[s]) >= event.needs && Overlaps(event.from, event.to, stalls[s]))
            return true;
        return std::any_of(restarts.begin(), restarts.end(), [&](const std::pair<int64_t, size_t>& restart) {
            return restart.second == s && event.to >= restart.first;
        });
    };
    judged.kept.assign(run.events.size(), true);
    size_t left = 0;
    for (size_t e = 0; e < run.events.size(); ++e) {
        for (size_t s = 0; s < stalls.size(); ++s)
            judged.kept[e] = judged.kept[e] && !moves(s, run.events[e]);
        left += judged.kept[e] ? 1 : 0;
    }
    if (!judged.faults.empty())
        return judged;
    if (!run.machine.lostSound.empty())
        Add(judged.setAside, run.machine.lostSound);
    if (static_cast<double>(left) < kEnoughEvents * static_cast<double>(run.events.size())) {
        std::string overlapping;
        size_t named = 0;
        for (size_t s = 0; s < stalls.size(); ++s) {
            const bool moved = std::any_of(run.events.begin(), run.events.end(),
                                           [&](const Stretch& event) { return moves(s, event); });
            if (moved && ++named <= kNamedStalls)
                Add(overlapping, Described(stalls[s], run.machine.origin));
        }
        if (named > kNamedStalls)
            Add(overlapping, std::to_string(named - kNamedStalls) + " more");
        Add(judged.setAside, "stalls of the machine overlapped " + std::to_string(run.events.size() - left) + " of " +
                                 std::to_string(run.events.size()) + " events (" + overlapping + ")");
    }
    return judged;
}

std::vector<Fault> DrySpells(const std::string& what, const std::vector<int64_t>& seen,
                             const std::vector<Stretch>& onPurpose, int64_t echoes)
{
    std::vector<Fault> faults;
    for (const int64_t at : seen) {
        const bool ours = std::any_of(onPurpose.begin(), onPurpose.end(),
                                      [at](const Stretch& stretch) { return stretch.from <= at && at <= stretch.to; });
        if (!ours)
            faults.push_back(DrySpell(what, at, echoes));
    }
    return faults;
}

Measured RunMeasured(int attempts, const std::function<Run(int)>& attempt)
{
    const auto until = std::chrono::steady_clock::now() + kRunsFor;
    Measured measured;
    std::string reasons;
    for (int run = 1; run <= attempts; ++run) {
        const Run seen = attempt(run);
        measured.judged = Judge(seen);
        const Judgement& judged = measured.judged;
        int64_t latest = 0;
        for (const Stall& stall : seen.machine.stalls)
            latest = std::max(latest, stall.late);
        const size_t kept = static_cast<size_t>(std::count(judged.kept.begin(), judged.kept.end(), true));
        // What the machine showed of each run, for reading its result.
        std::cout << "Run " << run << ": " << seen.machine.stalls.size() << " stalls of the machine"
                  << (seen.machine.stalls.empty() ? "" : ", the longest " + Milliseconds(latest))
                  << "; some task waited for a processor " << std::lround(seen.machine.cpuPressure * 100)
                  << " % of the run; " << kept << " of " << seen.events.size() << " events kept";
        if (!judged.excused.empty())
            std::cout << "; excused: " << judged.excused;
        std::cout << std::endl;
        if (!judged.faults.empty() || judged.setAside.empty()) {
            std::cout << "Run " << run << " counts" << (judged.faults.empty() ? "" : ", with faults of ours: " + judged.faults)
                      << std::endl;
            if (!judged.faults.empty())
                PrintStallsNear(seen);
            measured.run = run;
            return measured;
        }
        std::cout << "Set aside run " << run << ": " << judged.setAside << std::endl;
        reasons += "\n  run " + std::to_string(run) + ": " + judged.setAside;
        if (run < attempts && std::chrono::steady_clock::now() > until) {
            measured.unmeasured = "The machine left too little to measure in every one of " + std::to_string(run) +
                                  " runs, and no time is left for " + std::to_string(attempts - run) + " more:" + reasons;
            return measured;
        }
    }
    measured.unmeasured =
        "The machine left too little to measure in every one of " + std::to_string(attempts) + " runs:" + reasons;
    return measured;
}

bool MustMeasure()
{
    const char* value = std::getenv("VELL_REALTIME_MUST_MEASURE");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

}  // namespace pcm_test
