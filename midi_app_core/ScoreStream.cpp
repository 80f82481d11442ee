/*
 * Opens a score file for binary reading and rewinds it for each caller; an empty path or failed
 * open yields a stream with failbit set.
 */
#include "midi_app_core/ScoreStream.h"

ScoreStream::ScoreStream(const std::string& path)
{
    if (!path.empty())
        file_.open(path, std::ios::binary);
    if (!file_.is_open())
        file_.setstate(std::ios::failbit);
}

std::istream& ScoreStream::GetStream()
{
    if (file_.is_open()) {
        // The state is cleared first, as seekg fails while failbit is set.
        file_.clear();
        file_.seekg(0);
    }
    return file_;
}
