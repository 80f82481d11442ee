#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Files for the audio tests: folders, WAV files, Ogg pages and the command-line
// encoder and decoder. Signals and WAV files are written by sfx_catalogue_writer.
namespace audio_test {

std::string MakeTempFolder();

std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// The samples of a 16-bit PCM WAV file with the plain 44-byte header the
// virtual sound device writes.
std::vector<int16_t> ReadWavSamples(const std::string& path);

// The console text without the notice that a worker thread prints once when
// the system refuses it a raised priority: threads print it when they start.
std::string WithoutPriorityNotice(const std::string& console);

// Runs a shell command; a failure fails the calling test.
void Run(const std::string& command);

// The pages of an Ogg stream, each with its header.
std::vector<std::vector<uint8_t>> SplitOggPages(const std::vector<uint8_t>& stream);
// Rewrites the granule position of one whole page and its checksum to match.
void SetOggGranule(std::vector<uint8_t>& page, uint64_t granule);

} // namespace audio_test
