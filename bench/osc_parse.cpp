// Reads 100,000 OSC datagrams (every command word under /vell/ with 0 to 8 int32,
// float32 and string arguments, written by our encoder) with our reader and with liblo,
// alternately five times each, and prints a row of the table for each, with the ratio of
// liblo's median time to ours (above 1 when ours is faster):
//   osc_parse            our reader against lo_message_deserialise
//   osc_parse dispatch   reader and dispatcher against lo_server_dispatch_data
// A row fails when its ratio is below 0.5; the program fails when the two sides count
// different messages.
#include "BenchReport.h"
#include "vell_osc/EncodeOscText.h"
#include "vell_osc/OscCommandProcessor.h"
#include "vell_osc/ReadOscMessage.h"

#include <lo/lo.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kDatagrams = 100000;
// An odd count, so the median is a run that took place.
constexpr int kRuns = 5;
constexpr double kLimit = 0.5;

using Datagram = std::vector<uint8_t>;

const char* const kWords[] = {"advance",  "go",         "fadeout",    "fadeto",      "stop",     "play",
                              "pause",    "nextsong",   "prevsong",   "nextmarker",  "prevmarker", "prevbar",
                              "nextbar",  "playheadfwd", "playheadback", "volume",   "volumeup", "volumedown"};

// Builds each message as text and lets our encoder turn it into bytes, so both readers get the
// same input. This happens once, outside the timed runs.
std::vector<Datagram> MakeDatagrams()
{
    // A fixed seed gives the same sequence of random numbers in each run of the program.
    std::mt19937 random(38);
    // Both bounds are included, so pick(0, 8) can give nine different argument counts.
    const auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    std::vector<Datagram> datagrams;
    datagrams.reserve(kDatagrams);
    for (int n = 0; n < kDatagrams; ++n) {
        // The 18 words take turns: datagram 18 starts again with "advance".
        QString text = QStringLiteral("/vell/") + QString::fromLatin1(kWords[n % std::size(kWords)]);
        const int count = pick(0, 8);
        for (int i = 0; i < count; ++i) {
            switch (pick(0, 2)) {
            case 0:
                text += QStringLiteral(" %1").arg(pick(-100000, 100000));
                break;
            case 1:
                // Two whole numbers joined by a dot, such as -7 and 5 for "-7.5"; the dot sets it
                // apart from the integers above.
                text += QStringLiteral(" %1.%2").arg(pick(-200, 200)).arg(pick(1, 99));
                break;
            default:
                // The quotes hold the word and its number together, as there is a blank between
                // them.
                text += QStringLiteral(" \"word %1\"").arg(pick(0, 1000));
                break;
            }
        }
        const QByteArray packet = vell::osc::EncodeOscText(text);
        datagrams.emplace_back(packet.begin(), packet.end());
    }
    return datagrams;
}

// Every datagram must be one liblo reads, or the comparison means nothing.
void RequireLibloReadsAll(std::vector<Datagram>& datagrams)
{
    for (Datagram& datagram : datagrams) {
        int result = -1;
        lo_message message = lo_message_deserialise(datagram.data(), datagram.size(), &result);
        if (!message || result != 0)
            throw std::runtime_error("liblo cannot read a datagram (" + std::to_string(result) + ")");
        // The message was allocated by liblo and belongs to the caller.
        lo_message_free(message);
    }
}

// The receiving end of our dispatcher, the counterpart of CountHandler. It only counts, so that
// the timing covers reading and dispatching rather than carrying out commands.
class CountingSink : public vell::osc::OscProcInterface {
public:
    explicit CountingSink(long& messages) : messages_(messages) {}
    void MessageReceived() override { ++messages_; }
    void ReportError(const std::string&, const std::string&) override {}

private:
    // Refers to the caller's variable, which must outlive the sink; the count can then be read
    // without access to the sink, which the processor owns.
    long& messages_;
};

// liblo passes back the pointer given to lo_server_add_method, here the counter in Run.
int CountHandler(const char*, const char*, lo_arg**, int, lo_message, void* counter)
{
    ++*static_cast<long*>(counter);
    // Zero tells liblo that the message is handled and needs no further method.
    return 0;
}

void LibloError(int number, const char* message, const char* where)
{
    // liblo may give no place for the error, and a null pointer must not reach %s.
    std::fprintf(stderr, "liblo error %d: %s (%s)\n", number, message, where ? where : "");
}

long OursRead(const std::vector<Datagram>& datagrams)
{
    long messages = 0;
    for (const Datagram& datagram : datagrams) {
        std::size_t consumed = 0;
        const vell::osc::OscMessage message = vell::osc::ReadOscMessage(datagram.data(), datagram.size(), consumed);
        // A message without an address is left out of the count, which makes Compare throw.
        if (!message.address.empty())
            ++messages;
    }
    return messages;
}

// Takes the datagrams as non-const because liblo's functions want a pointer to writable data.
long LibloRead(std::vector<Datagram>& datagrams)
{
    long messages = 0;
    for (Datagram& datagram : datagrams) {
        int result = -1;
        lo_message message = lo_message_deserialise(datagram.data(), datagram.size(), &result);
        if (message) {
            ++messages;
            // Freed within the timed loop, just as our side destroys its message on each pass.
            lo_message_free(message);
        }
    }
    return messages;
}

long OursDispatch(const std::vector<Datagram>& datagrams)
{
    long messages = 0;
    // Built once per run, inside the timed part, and shared by all the datagrams. It is declared
    // after messages, so the counter outlives the sink that refers to it.
    vell::osc::OscCommandProcessor processor(std::make_unique<CountingSink>(messages));
    for (const Datagram& datagram : datagrams) {
        std::size_t consumed = 0;
        processor.Process(vell::osc::ReadOscMessage(datagram.data(), datagram.size(), consumed));
    }
    return messages;
}

long LibloDispatch(lo_server server, long& counter, std::vector<Datagram>& datagrams)
{
    // The server keeps the same counter for all runs; without the reset the second run would
    // report 200,000 messages.
    counter = 0;
    for (Datagram& datagram : datagrams)
        lo_server_dispatch_data(server, datagram.data(), datagram.size());
    return counter;
}

// Seconds of one run, and the messages it counted.
double Seconds(const std::function<long()>& run, long& messages)
{
    // The steady clock does not jump when the system time is set.
    const auto start = std::chrono::steady_clock::now();
    messages = run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Reports the ratio reference / ours of the medians; both sides must count the same messages.
void Compare(const char* name, const std::function<long()>& ours, const std::function<long()>& reference)
{
    std::vector<double> oursSeconds;
    std::vector<double> referenceSeconds;
    for (int run = 0; run < kRuns; ++run) {
        long oursCount = 0;
        long referenceCount = 0;
        oursSeconds.push_back(Seconds(ours, oursCount));
        referenceSeconds.push_back(Seconds(reference, referenceCount));
        // Equal counts are not enough: if both sides missed the same datagrams, the times would
        // not cover the full work.
        if (oursCount != referenceCount || oursCount != kDatagrams)
            throw std::runtime_error(std::string(name) + ": ours counted " + std::to_string(oursCount) +
                                     " messages, liblo " + std::to_string(referenceCount));
    }
    const double oursMedian = bench::Median(oursSeconds);
    const double referenceMedian = bench::Median(referenceSeconds);
    // Reference over ours, the inverse of the ratios in MeasureInTurns and TimeInTurns: 10 ms for
    // ours and 20 ms for liblo give 2.00.
    const double ratio = referenceMedian / oursMedian;
    // A ratio below the limit only marks the row "fail"; it does not throw, so the exit status
    // stays 0.
    bench::Report(name, bench::Figure(oursMedian * 1000.0, 1, "ms"),
                  bench::Figure(referenceMedian * 1000.0, 1, "ms (liblo)"),
                  bench::Figure(ratio, 2), ">= 0.5", bench::Verdict(ratio >= kLimit));
}

int Run()
{
    std::vector<Datagram> datagrams = MakeDatagrams();
    // Comes before any timing, so an unreadable datagram ends the program without a misleading
    // row.
    RequireLibloReadsAll(datagrams);

    Compare(
        "osc_parse", [&] { return OursRead(datagrams); }, [&] { return LibloRead(datagrams); });

    // An ephemeral UDP port; nothing is sent to it.
    lo_server server = lo_server_new(nullptr, LibloError);
    if (!server)
        throw std::runtime_error("liblo cannot open a server");
    // Must live as long as the server can dispatch, since the server holds its address.
    long counter = 0;
    // Null for path and types matches every message, whatever its address or arguments.
    lo_server_add_method(server, nullptr, nullptr, CountHandler, &counter);
    try {
        Compare(
            "osc_parse dispatch", [&] { return OursDispatch(datagrams); },
            [&] { return LibloDispatch(server, counter, datagrams); });
    } catch (...) {
        // The server is a plain C handle, so it is freed by hand before the exception goes on to
        // Guarded.
        lo_server_free(server);
        throw;
    }
    lo_server_free(server);
    return 0;
}

} // namespace

int main()
{
    // An exception from either comparison gives a "failed" row named osc_parse, even when the
    // first comparison has already printed its own.
    return bench::Guarded("osc_parse", Run);
}
