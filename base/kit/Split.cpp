/*
 * Cuts a text at a separator and keeps empty pieces, so even an empty text yields one piece.
 */
#include "kit/Split.h"

#include <stdexcept>

namespace kit {

std::vector<std::string> Split(const std::string& text, const std::string& separator, size_t maxPieces)
{
    // An empty separator would be found at start every time, and the search would never advance.
    if (separator.empty())
        throw std::invalid_argument("Split needs a non-empty separator");
    std::vector<std::string> pieces;
    size_t start = 0;
    // One piece is reserved for the remainder: with maxPieces 2, "a,b,c" split at "," gives "a"
    // and "b,c". Zero means no limit.
    while (maxPieces == 0 || pieces.size() + 1 < maxPieces) {
        const size_t found = text.find(separator, start);
        if (found == std::string::npos)
            break;
        pieces.push_back(text.substr(start, found - start));
        start = found + separator.size();
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

} // namespace kit
