#pragma once

#include "vell_networking/DownloadCallbacks.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace vell::networking::testing {

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every file below folder (not the folders), as sorted paths relative to it.
inline std::vector<std::string> FilesUnder(const std::string& folder)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_directory())
            files.push_back(std::filesystem::relative(entry.path(), folder).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

inline std::string PseudoRandomBytes(size_t size, uint32_t seed)
{
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// Callbacks that record every call, from any thread.
class RecordingCallbacks {
public:
    struct Calls {
        std::vector<std::string> statuses;
        std::vector<std::string> failures;
        std::vector<std::tuple<std::string, uint64_t, uint64_t>> progress;
        std::vector<long> totals;
    };

    RecordingCallbacks() : callbacks(std::make_shared<DownloadCallbacks>()), state(std::make_shared<State>())
    {
        auto record = state;
        callbacks->statusChanged = [record](std::string text) { record->Add(&Calls::statuses, text); };
        callbacks->downloadFailed = [record](std::string text) { record->Add(&Calls::failures, text); };
        callbacks->totalBytes = [record](long total) { record->Add(&Calls::totals, total); };
        callbacks->fileProgress = [record](std::string name, uint64_t received, uint64_t total) {
            record->Add(&Calls::progress, std::make_tuple(name, received, total));
        };
        callbacks->extraText = [](std::string) {};
    }

    Calls Get() const
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        return state->calls;
    }

    // Waits until the calls so far satisfy done; false when they do not within limit.
    bool WaitUntil(const std::function<bool(const Calls&)>& done, std::chrono::milliseconds limit) const
    {
        std::unique_lock<std::mutex> lock(state->mutex);
        return state->changed.wait_for(lock, limit, [&] { return done(state->calls); });
    }

    std::shared_ptr<DownloadCallbacks> callbacks;

private:
    struct State {
        template <typename T>
        void Add(std::vector<T> Calls::*list, T value)
        {
            {
                std::lock_guard<std::mutex> lock(mutex);
                (calls.*list).push_back(std::move(value));
            }
            changed.notify_all();
        }
        std::mutex mutex;
        std::condition_variable changed;
        Calls calls;
    };
    std::shared_ptr<State> state;
};

} // namespace vell::networking::testing
