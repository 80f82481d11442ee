/*
 * Turns the calls made on an OscProcInterface into text, so that a test can compare a sequence of
 * commands with plain strings. Each override hands its name and its arguments, already converted,
 * to Add, which appends one entry to the shared log in the order of the calls. Joined makes one
 * line of a log, for tests that expect several calls at once.
 */
#pragma once

// A command sink that writes down every call, "Name(arguments)", numbers with three
// decimals, into a log that outlives it (the dispatcher owns the sink).
#include "vell_osc/OscProcInterface.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace osc_test {

using CallLog = std::vector<std::string>;

class RecordingSink : public vell::osc::OscProcInterface {
public:
    // The log must not be null, as Add writes through it without a check. Entries already in it
    // stay, and new ones follow them.
    explicit RecordingSink(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}

    void Stop(const std::string& show, const std::string& song) override { Add("Stop", {show, song}); }
    void Play(const std::string& show, const std::string& song) override { Add("Play", {show, song}); }
    void FadeOut(const std::string& show, const std::string& song, float seconds) override
    {
        Add("FadeOut", {show, song, Number(seconds)});
    }
    void FadeTo(const std::string& show, const std::string& song, float seconds, float level,
                bool gotoNextSong) override
    {
        // A fade to half level over two seconds reads "FadeTo(show,song,2.000,0.500,true)".
        Add("FadeTo", {show, song, Number(seconds), Number(level), gotoNextSong ? "true" : "false"});
    }
    void NextSong(const std::string& show, const std::string& song) override { Add("NextSong", {show, song}); }
    void PrevSong(const std::string& show, const std::string& song) override { Add("PrevSong", {show, song}); }
    void PrevMarker(const std::string& show, const std::string& song) override { Add("PrevMarker", {show, song}); }
    void NextMarker(const std::string& show, const std::string& song) override { Add("NextMarker", {show, song}); }
    void PrevBar(const std::string& show, const std::string& song) override { Add("PrevBar", {show, song}); }
    void NextBar(const std::string& show, const std::string& song) override { Add("NextBar", {show, song}); }
    void PlayheadForward(const std::string& show, const std::string& song, int ticks) override
    {
        // Ticks are whole numbers and are written without decimals, unlike levels and times.
        Add("PlayheadForward", {show, song, std::to_string(ticks)});
    }
    void PlayheadBack(const std::string& show, const std::string& song, int ticks) override
    {
        Add("PlayheadBack", {show, song, std::to_string(ticks)});
    }
    void SetVolume(float level) override { Add("SetVolume", {Number(level)}); }
    void ChangeVolume(const std::string& show, const std::string& song, float change) override
    {
        Add("ChangeVolume", {show, song, Number(change)});
    }
    void Advance(const std::string& show, const std::string& song) override { Add("Advance", {show, song}); }
    void Pause(const std::string& show, const std::string& song) override { Add("Pause", {show, song}); }
    void AdvanceEvent(const std::string& show, const std::string& song, const std::string& eventId) override
    {
        Add("AdvanceEvent", {show, song, eventId});
    }
    void ReportError(const std::string& detail, const std::string& summary) override
    {
        // The summary is written before the detail, the reverse of the parameter order; expected
        // texts must follow this.
        Add("ReportError", {summary, detail});
    }
    void PlaySfx(const std::string& show, const std::string& name) override { Add("PlaySfx", {show, name}); }
    void StopSfx(const std::string& show, const std::string& name) override { Add("StopSfx", {show, name}); }
    void StopAllSfx(const std::string& show) override { Add("StopAllSfx", {show}); }
    // An empty list still gets its brackets: "MessageReceived()".
    void MessageReceived() override { Add("MessageReceived", {}); }
    void FadeSfxTo(const std::string& show, const std::string& name, double level, float milliseconds) override
    {
        Add("FadeSfxTo", {show, name, Number(level), Number(milliseconds)});
    }

    // Public and static, so expected texts can be formatted the same way. Three decimals hide the
    // rounding of a float: 0.1f gives "0.100". The longest finite float takes 44 characters here
    // and fits the buffer.
    static std::string Number(double value)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%.3f", value);
        return text;
    }

private:
    void Add(const std::string& name, const std::vector<std::string>& arguments)
    {
        std::string call = name + "(";
        // The comma goes in front of each argument but the first, so none leads or trails.
        for (std::size_t i = 0; i < arguments.size(); ++i)
            call += (i > 0 ? "," : "") + arguments[i];
        log_->push_back(call + ")");
    }

    // Shared with whoever reads the log, so the entries remain after the sink is destroyed.
    std::shared_ptr<CallLog> log_;
};

// The calls joined by "; ".
inline std::string Joined(const CallLog& log)
{
    // The separator is left out while the text is still empty. Two entries give "Stop(a,b);
    // NextBar(a,b)", and an empty log gives an empty string.
    std::string text;
    for (const std::string& call : log)
        text += (text.empty() ? "" : "; ") + call;
    return text;
}

} // namespace osc_test
