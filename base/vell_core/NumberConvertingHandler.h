#pragma once

#include "Json.h"

namespace vell_core_detail {

// Hands the events of a RapidJSON reader that parses with kParseNumbersAsStringsFlag on
// to a document, converting every number itself: RapidJSON 1.1.0's own conversion
// computes outside its tables and shifts by undefined amounts on hostile numbers (zeros
// with an exponent, values far below or beyond the doubles, more significant digits
// than 64 bits hold). Whole numbers keep the kinds RapidJSON gives them; every other
// number is the double nearest to its text.
class NumberConvertingHandler {
public:
    explicit NumberConvertingHandler(rapidjson::Document& document) : document_(document) {}

    bool Null() { return document_.Null(); }
    bool Bool(bool value) { return document_.Bool(value); }
    bool Int(int value) { return document_.Int(value); }
    bool Uint(unsigned value) { return document_.Uint(value); }
    bool Int64(int64_t value) { return document_.Int64(value); }
    bool Uint64(uint64_t value) { return document_.Uint64(value); }
    bool Double(double value) { return document_.Double(value); }
    // The number's text as the reader checked it; false (ending the parse) for a
    // number beyond the doubles.
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy);
    bool String(const char* text, rapidjson::SizeType length, bool copy)
    {
        return document_.String(text, length, copy);
    }
    bool StartObject() { return document_.StartObject(); }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) { return document_.Key(text, length, copy); }
    bool EndObject(rapidjson::SizeType members) { return document_.EndObject(members); }
    bool StartArray() { return document_.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) { return document_.EndArray(elements); }

    // Whether the parse ended at a number beyond the doubles.
    bool TooBig() const { return tooBig_; }

private:
    rapidjson::Document& document_;
    bool tooBig_ = false;
};

} // namespace vell_core_detail
