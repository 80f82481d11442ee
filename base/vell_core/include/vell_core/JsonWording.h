#pragma once

namespace vell {

// The words of the refusals that differ between our families of JSON files, so that
// each keeps the messages its users already know. The defaults are those of the show
// files.
struct JsonWording {
    // Names the root value itself in a refusal; null names nothing.
    const char* root = nullptr;
    // Said of a member that is not there.
    const char* missing = "is missing";
    // Whether a whole number is told its type and its range apart ("must be a whole
    // number", "must be from 0 to 15"); otherwise both refusals give the whole rule
    // ("must be a whole number from 0 to 15").
    bool rangeApart = false;
};

} // namespace vell
