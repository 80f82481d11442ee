#include "MachineWatch.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>

namespace pcm_test {

int64_t SteadyNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

MachineWatch::MachineWatch() : origin_(SteadyNow())
{
}

Disturbances MachineWatch::Seen(const std::string& lostSound) const
{
    Disturbances seen;
    seen.lostSound = lostSound;
    seen.stalls = probe_.Stalls();
    seen.cpuPressure = pressure_.Share();
    seen.origin = origin_;
    return seen;
}

CountWatch::CountWatch(std::function<uint64_t()> count) : count_(std::move(count))
{
    last_ = count_();
    thread_ = std::thread([this] {
        while (!stop_.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            Look_();
        }
    });
}

CountWatch::~CountWatch()
{
    Stop();
}

void CountWatch::Look_()
{
    std::lock_guard<std::mutex> lock(mutex_);
    const uint64_t now = count_();
    const int64_t at = SteadyNow();
    for (; last_ < now; ++last_)
        times_.push_back(at);
}

std::vector<int64_t> CountWatch::Stop()
{
    if (thread_.joinable()) {
        stop_.store(true);
        thread_.join();
        Look_();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    return times_;
}

PhraseCount::PhraseCount(std::string path, std::vector<std::string> phrases)
    : path_(std::move(path)), phrases_(std::move(phrases))
{
}

uint64_t PhraseCount::operator()()
{
    std::ifstream in(path_, std::ios::binary);
    if (!in)
        return count_;
    in.seekg(static_cast<std::streamoff>(offset_));
    std::string added((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    offset_ += added.size();
    const std::string text = tail_ + added;
    // A phrase cut by the end of what was written so far is found next time, in the kept
    // end; one that lay wholly in the kept end was counted then.
    size_t longest = 0;
    for (const std::string& phrase : phrases_) {
        longest = std::max(longest, phrase.size());
        for (size_t at = text.find(phrase); at != std::string::npos; at = text.find(phrase, at + 1))
            count_ += at + phrase.size() > tail_.size() ? 1 : 0;
    }
    tail_ = text.substr(text.size() - std::min(text.size(), longest > 0 ? longest - 1 : 0));
    return count_;
}

}  // namespace pcm_test
