#include "ShowDataDocument.h"

#include "JsonDocumentParsed.h"
#include "NumberConvertingHandler.h"
#include "ScanBarsBeatsEntry.h"
#include "ShowDataRefusal.h"
#include "ShowTextStream.h"
#include "vell_core/ClickAdjustedBarsBeats.h"

#include <cstdio>
#include <memory>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vell_core_detail {
namespace {

using Entries = TL::TimelineSequence<TL::BarsBeats>;

// What a value is on the way to the written bars and beats.
enum class Role { Other, Root, Songs, Song, Timeline, BarsBeats, Entry };

struct Frame {
    Role role = Role::Other;
    bool array = false;
    // In an object, the role of the value after the current key; in an array, of each element.
    Role next = Role::Other;
    // The elements begun so far, in an array.
    size_t elements = 0;
    // The index of the song this value lies in.
    size_t song = 0;
    // Whether the one key on the way (its "songs", "timeline" or "barsBeats") came already.
    bool keySeen = false;
};

// The SAX events of a show-data text: into the tree, but the entries of each song's
// written bars and beats into its timeline sequence. false ends the parse at anything
// not of the usual shape. After each entry the reader reads, the entries of the
// plainest form that follow are scanned straight from the text, ahead of the reader:
// they are nearly all of a show's text.
class SettingAside {
public:
    SettingAside(rapidjson::Document& tree, std::map<size_t, Entries>& barsBeats, ShowTextStream& text)
        : tree_(tree), barsBeats_(barsBeats), text_(text)
    {
    }

    bool Null() { return ScalarIntoTree() && tree_.Null(); }
    bool Bool(bool value) { return ScalarIntoTree() && tree_.Bool(value); }
    bool Int(int value) { return InEntry() ? Whole(value) : ScalarIntoTree() && tree_.Int(value); }
    bool Uint(unsigned value) { return InEntry() ? Whole(value) : ScalarIntoTree() && tree_.Uint(value); }
    bool Int64(int64_t value) { return InEntry() ? Whole(value) : ScalarIntoTree() && tree_.Int64(value); }
    bool Uint64(uint64_t value)
    {
        if (InEntry())
            return value <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) &&
                Whole(static_cast<int64_t>(value));
        return ScalarIntoTree() && tree_.Uint64(value);
    }
    bool Double(double value) { return ScalarIntoTree() && tree_.Double(value); }
    bool String(const char* text, rapidjson::SizeType length, bool copy)
    {
        if (!InEntry())
            return ScalarIntoTree() && tree_.String(text, length, copy);
        if (field_ != Field::Bar)
            return false;
        entry_.bar.assign(text, length);
        return true;
    }

    bool Key(const char* text, rapidjson::SizeType length, bool copy)
    {
        Frame& top = frames_.back();
        if (top.role == Role::Entry)
            return EntryKey(std::string_view(text, length));
        top.next = Role::Other;
        const std::pair<Role, const char*> way = WayOn(top.role);
        if (way.first != Role::Other && std::string_view(text, length) == way.second) {
            if (top.keySeen)
                return false;
            top.keySeen = true;
            top.next = way.first;
        }
        return tree_.Key(text, length, copy);
    }

    bool StartObject()
    {
        Frame frame;
        if (!Begin(frame))
            return false;
        if (frame.role != Role::Root && frame.role != Role::Song && frame.role != Role::Timeline &&
            frame.role != Role::Entry)
            frame.role = Role::Other;
        frames_.push_back(frame);
        if (frame.role == Role::Entry) {
            entry_ = {};
            return true;
        }
        return tree_.StartObject();
    }

    bool EndObject(rapidjson::SizeType members)
    {
        const Role role = frames_.back().role;
        frames_.pop_back();
        return role == Role::Entry ? SetAside() && ScanEntries() : tree_.EndObject(members);
    }

    bool StartArray()
    {
        Frame frame;
        if (!Begin(frame) || frame.role == Role::Entry)
            return false;
        frame.array = true;
        if (frame.role == Role::Songs)
            frame.next = Role::Song;
        else if (frame.role == Role::BarsBeats)
            frame.next = Role::Entry;
        else
            frame.role = Role::Other;
        if (frame.role == Role::BarsBeats) {
            const auto added = barsBeats_.emplace(frame.song, Entries());
            if (!added.second)
                return false;
            entries_ = &added.first->second;
            entriesSong_ = frame.song;
        }
        frames_.push_back(frame);
        return tree_.StartArray();
    }

    bool EndArray(rapidjson::SizeType elements)
    {
        const Role role = frames_.back().role;
        frames_.pop_back();
        return tree_.EndArray(role == Role::BarsBeats ? 0 : elements);
    }

    // Why the file is refused for its size, naming the member; empty when it is not.
    const std::string& Refusal() const { return refusal_; }

private:
    enum class Field { None, Tick, Bar, Beat };

    struct Entry {
        int64_t tick = 0;
        std::string bar;
        int64_t beat = 0;
        bool seen[4] = {};
    };

    // The key on the way down from a value of the role, and the role of its value.
    static std::pair<Role, const char*> WayOn(Role role)
    {
        switch (role) {
        case Role::Root:
            return {Role::Songs, "songs"};
        case Role::Song:
            return {Role::Timeline, "timeline"};
        case Role::Timeline:
            return {Role::BarsBeats, "barsBeats"};
        default:
            return {Role::Other, nullptr};
        }
    }

    bool InEntry() const { return !frames_.empty() && frames_.back().role == Role::Entry; }

    // Gives a new container the role its place gives it; false inside an entry.
    bool Begin(Frame& frame)
    {
        if (frames_.empty()) {
            frame.role = Role::Root;
            return true;
        }
        Frame& top = frames_.back();
        if (top.role == Role::Entry)
            return false;
        frame.role = top.next;
        frame.song = top.song;
        if (top.array) {
            if (top.role == Role::Songs)
                frame.song = top.elements;
            ++top.elements;
        }
        return true;
    }

    bool ScalarIntoTree()
    {
        if (InEntry())
            return false;
        if (!frames_.empty() && frames_.back().array) {
            if (frames_.back().role == Role::BarsBeats)
                return false;
            ++frames_.back().elements;
        }
        return true;
    }

    bool EntryKey(std::string_view name)
    {
        field_ = name == "tick" ? Field::Tick : name == "bar" ? Field::Bar : name == "beat" ? Field::Beat : Field::None;
        bool& seen = entry_.seen[static_cast<int>(field_)];
        if (field_ == Field::None || seen)
            return false;
        seen = true;
        return true;
    }

    bool Whole(int64_t value)
    {
        if (field_ == Field::Tick)
            entry_.tick = value;
        else if (field_ == Field::Beat)
            entry_.beat = value;
        else
            return false;
        return true;
    }

    bool SetAside()
    {
        const bool whole = entry_.seen[static_cast<int>(Field::Tick)] && entry_.seen[static_cast<int>(Field::Bar)] &&
            entry_.seen[static_cast<int>(Field::Beat)];
        return whole && Keep(entry_.tick, std::move(entry_.bar), entry_.beat);
    }

    bool Keep(int64_t tick, std::string bar, int64_t beat)
    {
        Entries& entries = *entries_;
        if (tick < 0 || tick > std::numeric_limits<uint32_t>::max() || beat < 1 ||
            beat > std::numeric_limits<int32_t>::max())
            return false;
        // One entry beyond a limit refuses the file, whatever the rest of it holds: it is
        // read no further.
        if (entries.size() >= TL::kMaxBarsBeats)
            return Refuse("would give the song more than the " + std::to_string(TL::kMaxBarsBeats) +
                          " bars and beats a song may have");
        if (setAside_ >= TL::kMaxShowBarsBeats)
            return Refuse("would bring the show's bars and beats past the " + std::to_string(TL::kMaxShowBarsBeats) +
                          " a show may have");
        ++setAside_;
        entries.push_back(TL::BarsBeats(static_cast<uint32_t>(tick), std::move(bar), static_cast<int>(beat)));
        return true;
    }

    bool Refuse(const std::string& problem)
    {
        refusal_ = "songs[" + std::to_string(entriesSong_) + "].timeline.barsBeats: " + problem;
        return false;
    }

    // Called with the text at the '}' of an entry that the reader read, which the reader
    // takes once this returns: takes the plain entries that follow (see
    // ScanBarsBeatsEntry), each with the ',' before it, and leaves the text at the
    // character before the ',' or ']' after the last of them. The reader reads on from
    // there as after the entry it read, and reads any entry of another form itself.
    // false for an entry that cannot be set aside.
    bool ScanEntries()
    {
        for (;;) {
            const char* end = nullptr;
            const char* text = text_.Window(ShowTextStream::kLargestWindow, &end);
            const char* comma = SkipJsonSpace(text + 1, end);
            if (comma == end || *comma != ',')
                return true;
            ScannedBarsBeatsEntry entry;
            const char* after = ScanBarsBeatsEntry(SkipJsonSpace(comma + 1, end), end, entry);
            if (after == nullptr)
                return true;
            after = SkipJsonSpace(after, end);
            if (after == end || (*after != ',' && *after != ']'))
                return true;
            if (!Keep(entry.tick, std::string(entry.bar), entry.beat))
                return false;
            text_.Skip(static_cast<size_t>(after - 1 - text));
        }
    }

    rapidjson::Document& tree_;
    std::map<size_t, Entries>& barsBeats_;
    ShowTextStream& text_;
    std::vector<Frame> frames_;
    // Those of the song whose bars and beats are being read, and its index.
    Entries* entries_ = nullptr;
    size_t entriesSong_ = 0;
    Field field_ = Field::None;
    Entry entry_;
    // The entries set aside for all songs.
    size_t setAside_ = 0;
    std::string refusal_;
};

} // namespace

ShowDataDocument::ShowDataDocument(const std::string& path, std::string source)
    : document_(std::move(source), vell::JsonWording{})
{
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rbe"), std::fclose);
    if (!file)
        throw std::runtime_error(document_.Source() + ": cannot be opened");
    bool parsed = false;
    std::string refusal;
    auto parse = [&](rapidjson::Document& tree) {
        ShowTextStream text(file.get());
        SettingAside settingAside(tree, barsBeats_, text);
        NumberConvertingHandler<SettingAside> handler(settingAside);
        rapidjson::Reader reader;
        parsed = !reader.Parse<vell::kJsonParseFlags>(text, handler).IsError() && !std::ferror(file.get());
        refusal = settingAside.Refusal();
        return parsed;
    };
    document_.parsed_->document.Populate(parse);
    if (!refusal.empty())
        throw ShowDataRefusal(document_.Source() + ": " + refusal);
    if (!parsed)
        throw std::runtime_error(document_.Source() + ": not JSON of the usual shape");
}

TL::TimelineSequence<TL::BarsBeats>* ShowDataDocument::BarsBeats(size_t song)
{
    const auto found = barsBeats_.find(song);
    return found == barsBeats_.end() ? nullptr : &found->second;
}

} // namespace vell_core_detail
