// The fuzz target's function over its kept seeds, their prefixes and single-byte changes,
// and over many pseudo-random datagrams: on every run, without libFuzzer.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// libFuzzer fixes this signature, and C linkage keeps the name unmangled so that the linker finds
// it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<Bytes> Seeds()
{
    std::vector<Bytes> seeds;
    // The order of a directory iterator is unspecified, so the random replacement bytes may meet
    // the seeds in another order on another machine.
    for (const auto& entry : std::filesystem::directory_iterator(VELL_OSC_FUZZ_CORPUS)) {
        std::ifstream file(entry.path(), std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    return seeds;
}

// Each input in a buffer of its own size, so that the sanitizers see any read past it.
void Feed(const Bytes& input)
{
    // An empty input arrives as size 0, possibly with a null pointer.
    const Bytes copy = input;
    LLVMFuzzerTestOneInput(copy.data(), copy.size());
}

} // namespace

TEST(OscDatagramFuzz, SeedsTheirPrefixesAndChangedBytes)
{
    const std::vector<Bytes> seeds = Seeds();
    // With an empty corpus the loops below would pass without feeding anything.
    ASSERT_GE(seeds.size(), 20u);
    std::mt19937 random(38);
    for (const Bytes& seed : seeds) {
        // The bound is inclusive, so both the empty prefix and the whole seed are fed.
        for (std::size_t length = 0; length <= seed.size(); ++length)
            Feed(Bytes(seed.begin(), seed.begin() + static_cast<std::ptrdiff_t>(length)));
        for (std::size_t i = 0; i < seed.size(); ++i) {
            // A 16-byte seed gives 17 prefixes and 16 * 4 = 64 changed copies, 81 inputs in all.
            for (const uint8_t replacement : {uint8_t{0x00}, uint8_t{','}, uint8_t{0xFF},
                                              static_cast<uint8_t>(random())}) {
                Bytes changed = seed;
                changed[i] = replacement;
                Feed(changed);
            }
        }
    }
}

TEST(OscDatagramFuzz, PseudoRandomDatagrams)
{
    // The 11 characters that addresses and type tags are made of here, so that many datagrams get
    // past the first checks.
    static constexpr char kAlphabet[] = "/vel,ifsbT#";
    std::mt19937 random(1038);
    std::uniform_int_distribution<std::size_t> length(0, 600);
    std::uniform_int_distribution<int> choice(0, 99);
    for (int n = 0; n < 50000; ++n) {
        Bytes datagram(length(random));
        for (uint8_t& byte : datagram) {
            const int pick = choice(random);
            // Out of 100 picks, 70 give a character of the alphabet, 20 a NUL, which ends and pads
            // strings, and 10 any byte. The - 1 leaves out the literal's own NUL.
            if (pick < 70)
                byte = static_cast<uint8_t>(kAlphabet[pick % (sizeof kAlphabet - 1)]);
            else if (pick < 90)
                byte = 0;
            else
                byte = static_cast<uint8_t>(random());
        }
        Feed(datagram);
    }
}
