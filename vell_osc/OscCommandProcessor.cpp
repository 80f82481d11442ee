/*
 * Turns OSC messages into calls on the sink. Process parses the address and hands sound-effect
 * messages to DispatchSfx_ and the others to Dispatch_. Helpers that check arguments throw on bad
 * values, and Process catches this and reports it through the sink, so one bad message does not
 * stop the next. Apart from event addresses, a command word that is not known makes no operation
 * call and no error.
 */
#include "vell_osc/OscCommandProcessor.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vell::osc {

using namespace std::string_view_literals;

namespace {

constexpr float kDefaultFadeSeconds = 0.25f;
// A linear level, unlike the decibels a message carries; 0.5 is about -6 dB.
constexpr float kDefaultFadeLevel = 0.5f;
constexpr float kDefaultVolumeStepDb = 1.0f;
constexpr int kDefaultPlayheadTicks = 1920;
constexpr float kLowestDb = -200.0f;
constexpr float kHighestDb = 200.0f;

bool IsNumber(const OscParam& argument)
{
    return argument.type == OscParamType::Int32 || argument.type == OscParamType::Float32;
}

// Checked before any conversion to an integer or a level.
float FiniteNumber(const OscParam& argument)
{
    const float value = argument.AsFloat32();
    if (!std::isfinite(value))
        throw std::runtime_error("OSC argument is not a finite number.");
    return value;
}

float Decibels(const OscParam& argument)
{
    // The finite test comes first because a NaN would pass both range comparisons.
    const float db = FiniteNumber(argument);
    if (db < kLowestDb || db > kHighestDb)
        throw std::runtime_error("OSC level must be from -200 to 200 dB.");
    return db;
}

// The fades take whole decibels, truncated toward zero.
double WholeDecibelLevel(const OscParam& argument)
{
    // -6.9 is cut to -6, a level of about 0.501. The range check in Decibels keeps the conversion
    // to int defined.
    return OscCommandProcessor::DbToLinear(static_cast<int>(Decibels(argument)));
}

} // namespace

// The processor owns the sink; with a null one, Process returns at once.
OscCommandProcessor::OscCommandProcessor(std::unique_ptr<OscProcInterface> sink) : sink_(std::move(sink)) {}

double OscCommandProcessor::DbToLinear(int db)
{
    // Dividing by 20.0 keeps the fraction that integer division would lose: -6 gives about 0.501
    // and -20 gives 0.1.
    return std::pow(10.0, db / 20.0);
}

void OscCommandProcessor::Process(const OscMessage& message)
{
    if (!sink_)
        return;
    try {
        // Called before parsing, so the sink hears of malformed messages too.
        sink_->MessageReceived();
        const OscAddressParts parts = ParseOscAddress(message.address);
        if (parts.isSfx)
            DispatchSfx_(parts, message);
        else
            Dispatch_(parts, message);
    } catch (const std::exception& e) {
        // Sink calls made before the exception are not undone.
        sink_->ReportError(e.what(), "Unable to process OSC command");
    }
}

void OscCommandProcessor::Dispatch_(const OscAddressParts& parts, const OscMessage& message)
{
    const std::string& show = parts.show;
    const std::string& song = parts.song;
    const std::string_view word = parts.command;
    const auto& args = message.arguments;
    const std::size_t count = args.size();

    if (parts.isEvent) {
        // An event address takes only these two words and throws on others, while an unknown word
        // in the chain below falls through.
        if (word != "advance" && word != "go")
            throw std::runtime_error("Unknown command for OSC event command.");
        sink_->AdvanceEvent(show, song, parts.target);
    } else if (word == "advance"sv || word == "go"sv) {
        sink_->Advance(show, song);
    } else if (word == "fadeout"sv) {
        // A missing or non-numeric argument gives the default time; a NaN or infinity is a number
        // type and throws.
        const float seconds = count > 0 && IsNumber(*args[0]) ? FiniteNumber(*args[0]) : kDefaultFadeSeconds;
        sink_->FadeOut(show, song, seconds);
    } else if (word == "fadeto"sv) {
        float level = kDefaultFadeLevel;
        float seconds = kDefaultFadeSeconds;
        // Both defaults hold unless there are exactly two arguments. The message has the level
        // first and the sink takes the seconds first: -20 and 3 become level 0.1 over 3 seconds.
        if (count == 2) {
            level = static_cast<float>(WholeDecibelLevel(*args[0]));
            seconds = FiniteNumber(*args[1]);
        }
        sink_->FadeTo(show, song, seconds, level, false);
    } else if (word == "stop"sv) {
        sink_->Stop(show, song);
        // Stopping playback also stops all sound effects, through the same path as a received
        // message. The address is parsed once, at the first stop, and the message is empty because
        // DispatchSfx_ accepts stop only without arguments.
        static const OscAddressParts kStopAllSfx = ParseOscAddress("/vell/sfx/*/stop");
        DispatchSfx_(kStopAllSfx, OscMessage{});
    } else if (word == "play"sv) {
        sink_->Play(show, song);
    } else if (word == "pause"sv) {
        sink_->Pause(show, song);
    } else if (word == "nextsong"sv) {
        sink_->NextSong(show, song);
    } else if (word == "prevsong"sv) {
        sink_->PrevSong(show, song);
    } else if (word == "nextmarker"sv) {
        sink_->NextMarker(show, song);
    } else if (word == "prevmarker"sv) {
        sink_->PrevMarker(show, song);
    } else if (word == "prevbar"sv) {
        sink_->PrevBar(show, song);
    } else if (word == "nextbar"sv) {
        sink_->NextBar(show, song);
    } else if (word == "playheadfwd"sv || word == "playheadback"sv) {
        // Only an Int32 counts as given, so 960.0 sent as a float moves by the default ticks.
        const bool given = count > 0 && args[0]->type == OscParamType::Int32;
        const int ticks = given ? args[0]->AsInt32() : kDefaultPlayheadTicks;
        if (word == "playheadfwd"sv)
            sink_->PlayheadForward(show, song, ticks);
        else
            sink_->PlayheadBack(show, song, ticks);
    } else if (word == "volume"sv) {
        // The exact decibels, not whole ones as the fades take.
        const float level =
            count > 0 && IsNumber(*args[0]) ? static_cast<float>(std::pow(10.0, Decibels(*args[0]) / 20.0)) : 1.0f;
        // Without a number the level is 1.0, which is 0 dB. Neither show nor song is passed on.
        sink_->SetVolume(level);
    } else if (word == "volumeup"sv || word == "volumedown"sv) {
        // The step counts only as the sole argument. Its sign is kept, so volumeup with -3 lowers
        // the volume and volumedown with -3 raises it.
        const float db = count == 1 && IsNumber(*args[0]) ? Decibels(*args[0]) : kDefaultVolumeStepDb;
        sink_->ChangeVolume(show, song, word == "volumeup"sv ? db : -db);
    }
}

// The song part does not reach the sound-effect operations.
void OscCommandProcessor::DispatchSfx_(const OscAddressParts& parts, const OscMessage& message)
{
    const std::string_view word = parts.command;
    const auto& args = message.arguments;
    // Play and stop work only without arguments; with one they reach the fade test below and do
    // nothing. The target "*" has its own meaning only for stop.
    if (args.empty()) {
        if (word == "play"sv)
            sink_->PlaySfx(parts.show, parts.target);
        else if (word == "stop"sv && parts.target == "*"sv)
            sink_->StopAllSfx(parts.show);
        else if (word == "stop"sv)
            sink_->StopSfx(parts.show, parts.target);
        return;
    }
    // A fade needs its level and its time: with one argument it does nothing, as without.
    if (word == "fadeto"sv && args.size() >= 2) {
        const double level = WholeDecibelLevel(*args[0]);
        // The message gives seconds and the sink takes milliseconds, so 1.5 becomes 1500.
        const float milliseconds = FiniteNumber(*args[1]) * 1000.0f;
        sink_->FadeSfxTo(parts.show, parts.target, level, milliseconds);
    }
}

} // namespace vell::osc
