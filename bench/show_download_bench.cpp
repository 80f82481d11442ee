// Downloads a show of 48 files of 4 MiB and 2 of 32 MiB from the local test service,
// once with the show download and once with curl fetching the same URLs 16 at a time,
// alternately, and prints the ratio of the median times. Fails when the show download
// is more than 1.5 times slower or any downloaded file differs from its source.
#include "FakeService.h"
#include "FileListingBody.h"
#include "vell_networking/PerformShowDownload.h"
#include "vell_networking/ServiceSettings.h"

#include <QCoreApplication>
#include <QNetworkProxy>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using vell::networking::testing::FakeService;
namespace fs = std::filesystem;

constexpr int kRuns = 5;
constexpr double kLimit = 1.5;
constexpr size_t kMiB = 1024 * 1024;
const std::string kShowFolder = "Acme Theatre-Demo Show-L-1";

struct SourceFile {
    std::string name;
    size_t size;
};

std::vector<SourceFile> MakeSources(const std::string& folder)
{
    std::vector<SourceFile> files;
    uint64_t state = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 50; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "file%02d.bin", i);
        const size_t size = (i == 0 || i == 49) ? 32 * kMiB : 4 * kMiB;
        std::vector<uint64_t> words(size / sizeof(uint64_t));
        for (uint64_t& word : words) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            word = state;
        }
        std::ofstream(folder + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(words.data()), static_cast<std::streamsize>(size));
        files.push_back({name, size});
    }
    return files;
}

vell::networking::FileInfoList Listing(const std::vector<SourceFile>& files, const std::string& baseUrl)
{
    vell::networking::FileInfoList listing;
    listing.customer_name = "Acme Theatre";
    listing.show_name = "Demo Show";
    listing.license_id = "L-1";
    for (const SourceFile& source : files) {
        vell::networking::FileInfo file;
        file.cloud_id = source.name;
        file.file_type = "SONG";
        file.recommended_filename = source.name;
        file.size = static_cast<int64_t>(source.size);
        file.link = baseUrl + "/files/" + source.name;
        listing.files.push_back(file);
    }
    return listing;
}

// Standard output and error go to /dev/null while it lives.
class Silence {
public:
    Silence()
    {
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
        const int null = open("/dev/null", O_WRONLY);
        for (int fd : {1, 2}) {
            saved[fd - 1] = dup(fd);
            dup2(null, fd);
        }
        close(null);
    }
    ~Silence()
    {
        std::cout.flush();
        std::cerr.flush();
        std::fflush(nullptr);
        for (int fd : {1, 2}) {
            dup2(saved[fd - 1], fd);
            close(saved[fd - 1]);
        }
    }
    Silence(const Silence&) = delete;
    Silence& operator=(const Silence&) = delete;

private:
    int saved[2] = {-1, -1};
};

double Seconds(const std::function<void()>& run)
{
    Silence silence;
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void RunOurs(const std::string& dataFolder)
{
    auto callbacks = std::make_shared<vell::networking::DownloadCallbacks>();
    callbacks->statusChanged = [](std::string) {};
    callbacks->downloadFailed = [](std::string) {};
    callbacks->fileProgress = [](std::string, uint64_t, uint64_t) {};
    callbacks->totalBytes = [](long) {};
    vell_download::PerformShowDownload("bench", callbacks, nullptr, dataFolder, vell::LicenseType::None, nullptr);
}

void RunCurl(const std::string& folder, const std::vector<SourceFile>& files, const std::string& baseUrl)
{
    QStringList arguments{"--parallel", "--parallel-max", "16", "--noproxy", "*", "-s", "--fail"};
    for (const SourceFile& file : files)
        arguments << "-o" << QString::fromStdString(folder + "/" + file.name)
                  << QString::fromStdString(baseUrl + "/files/" + file.name);
    QProcess curl;
    curl.setStandardOutputFile(QProcess::nullDevice());
    curl.setStandardErrorFile(QProcess::nullDevice());
    curl.start("curl", arguments);
    if (!curl.waitForFinished(-1) || curl.exitStatus() != QProcess::NormalExit || curl.exitCode() != 0)
        throw std::runtime_error("curl failed with exit code " + std::to_string(curl.exitCode()));
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int Run()
{
    QTemporaryDir work;
    if (!work.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    const std::string root = work.path().toStdString();
    const std::string sources = root + "/source";
    fs::create_directory(sources);
    const std::vector<SourceFile> files = MakeSources(sources);

    FakeService service(sources);
    service.script("POST", "/getallshowfiles",
                   {{200, vell::networking::testing::FileListingBody(Listing(files, service.baseUrl()))}});
    vell::networking::ServiceSettings settings;
    settings.baseUrl = service.baseUrl();
    vell::networking::SetServiceSettings(settings);

    std::vector<double> ours;
    std::vector<double> curl;
    std::string oursFolder;
    std::string curlFolder;
    for (int run = 0; run <= kRuns; ++run) {
        // Only the last run of each side is kept, for the comparison.
        fs::remove_all(oursFolder);
        fs::remove_all(curlFolder);
        oursFolder = root + "/ours" + std::to_string(run);
        curlFolder = root + "/curl" + std::to_string(run);
        fs::create_directory(oursFolder);
        fs::create_directory(curlFolder);
        const double oursSeconds = Seconds([&] { RunOurs(oursFolder); });
        const double curlSeconds = Seconds([&] { RunCurl(curlFolder, files, service.baseUrl()); });
        if (run > 0) { // the first run of each side warms up
            ours.push_back(oursSeconds);
            curl.push_back(curlSeconds);
        }
    }

    int differing = 0;
    for (const SourceFile& file : files) {
        const std::string source = ReadFile(sources + "/" + file.name);
        for (const std::string& copy : {oursFolder + "/tessaly/" + kShowFolder + "/data/" + file.name,
                                        curlFolder + "/" + file.name}) {
            if (ReadFile(copy) != source) {
                std::cerr << "show_download_bench: " << copy << " differs from its source" << std::endl;
                ++differing;
            }
        }
    }

    const double ratio = Median(ours) / Median(curl);
    std::printf("show_download_vs_curl: %.2f\n", ratio);
    std::fflush(stdout);
    return ratio > kLimit || differing > 0 ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    try {
        return Run();
    } catch (const std::exception& error) {
        std::cerr << "show_download_bench: " << error.what() << std::endl;
        return 1;
    }
}
