#pragma once

#include "Json.h"

#include <cstdint>

namespace vell_core_detail {

// A number's text as the value it stands for, of the kind RapidJSON gives it.
struct ConvertedNumber {
    enum class Kind { Uint, Uint64, Int, Int64, Double, TooBig };
    Kind kind = Kind::TooBig;
    uint64_t magnitude = 0;
    int64_t integer = 0;
    double real = 0.0;
};

// text is a number as RapidJSON's reader checked it, followed by a NUL. Whole numbers
// take the narrowest of unsigned and signed 32 and 64 bits that holds them; every other
// number is the double nearest to its text, TooBig beyond the doubles.
ConvertedNumber ConvertNumber(const char* text, rapidjson::SizeType length);

// Hands the events of a RapidJSON reader that parses with kParseNumbersAsStringsFlag on
// to a target (a document, or anything with a document's SAX calls), converting every
// number itself: RapidJSON 1.1.0's own conversion computes outside its tables and shifts
// by undefined amounts on hostile numbers (zeros with an exponent, values far below or
// beyond the doubles, more significant digits than 64 bits hold).
template <typename Target>
class NumberConvertingHandler {
public:
    explicit NumberConvertingHandler(Target& target) : target_(target) {}

    bool Null() { return target_.Null(); }
    bool Bool(bool value) { return target_.Bool(value); }
    bool Int(int value) { return target_.Int(value); }
    bool Uint(unsigned value) { return target_.Uint(value); }
    bool Int64(int64_t value) { return target_.Int64(value); }
    bool Uint64(uint64_t value) { return target_.Uint64(value); }
    bool Double(double value) { return target_.Double(value); }
    // false (ending the parse) for a number beyond the doubles.
    bool RawNumber(const char* text, rapidjson::SizeType length, bool)
    {
        const ConvertedNumber number = ConvertNumber(text, length);
        switch (number.kind) {
        case ConvertedNumber::Kind::Uint:
            return Uint(static_cast<unsigned>(number.magnitude));
        case ConvertedNumber::Kind::Uint64:
            return Uint64(number.magnitude);
        case ConvertedNumber::Kind::Int:
            return Int(static_cast<int>(number.integer));
        case ConvertedNumber::Kind::Int64:
            return Int64(number.integer);
        case ConvertedNumber::Kind::Double:
            return Double(number.real);
        case ConvertedNumber::Kind::TooBig:
            break;
        }
        tooBig_ = true;
        return false;
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy) { return target_.String(text, length, copy); }
    bool StartObject() { return target_.StartObject(); }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) { return target_.Key(text, length, copy); }
    bool EndObject(rapidjson::SizeType members) { return target_.EndObject(members); }
    bool StartArray() { return target_.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) { return target_.EndArray(elements); }

    // Whether the parse ended at a number beyond the doubles.
    bool TooBig() const { return tooBig_; }

private:
    Target& target_;
    bool tooBig_ = false;
};

} // namespace vell_core_detail
