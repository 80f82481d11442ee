#include "vell_core/EditNameByVellEventCode.h"

namespace codes {

const std::map<unsigned char, std::string>& GetEditNameByVellEventCode()
{
    static const std::map<unsigned char, std::string> names = {
        {'@', "Vamp"},    {'A', "Repeat"},  {'B', "Cut"}, {'C', "Transpose"}, {'D', "Tempo"},       {'E', "Marker"},
        {'L', "Click"},   {'M', "Fermata"}, {'N', "Caesura"}, {'Q', "Sfx"},   {'R', "Ambient Sfx"}, {'S', "OSC"},
    };
    return names;
}

std::string EditName(unsigned char code)
{
    const auto& names = GetEditNameByVellEventCode();
    const auto found = names.find(code);
    return found == names.end() ? std::string() : found->second;
}

} // namespace codes
