#pragma once

#include "ConsoleCapture.h"
#include "FakeService.h"
#include "vell_networking/ServiceSettings.h"

#include <gtest/gtest.h>

#include <QTcpServer>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace vell::networking::testing {

// The request credential of every test: unreserved characters, characters that must be
// escaped, a blank and UTF-8, so that a leak in any spelling is seen.
inline const std::string kCredential = "a-._~+/= \xC3\xA9&";
inline const std::string kEscapedCredential = "a-._~%2B%2F%3D%20%C3%A9%26";

// The query with the timestamp's digits replaced by <T> (after checking that they are
// within 10 s of this test's clock) and the escaped credential by <H>.
inline std::string MarkedQuery(const std::string& query)
{
    static const std::regex timestamp("timestamp=([0-9]+)");
    std::string marked = query;
    std::smatch match;
    if (std::regex_search(query, match, timestamp)) {
        const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        EXPECT_LE(std::llabs(std::stoll(match[1]) - now), 10) << query;
        marked = std::regex_replace(query, timestamp, "timestamp=<T>");
    }
    for (size_t at = marked.find(kEscapedCredential); at != std::string::npos; at = marked.find(kEscapedCredential))
        marked.replace(at, kEscapedCredential.size(), "<H>");
    return marked;
}

// A fake service for each test, the service settings pointed at it, and the console
// captured; no test may print the credential, raw or escaped.
class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        service = std::make_unique<FakeService>(serviceRoot);
        ServiceSettings settings;
        settings.baseUrl = service->baseUrl();
        settings.testUrl = service->baseUrl();
        SetServiceSettings(settings);
        console = std::make_unique<ConsoleCapture>();
    }

    void TearDown() override
    {
        EndCapture();
        SetServiceSettings(ServiceSettings());
        service.reset();
    }

    // Starts a fresh capture of the console.
    void RestartCapture()
    {
        EndCapture();
        console = std::make_unique<ConsoleCapture>();
    }

    void EndCapture()
    {
        if (!console)
            return;
        for (const std::string& text : {console->Out(), console->Err()}) {
            EXPECT_EQ(text.find(kCredential), std::string::npos) << text;
            EXPECT_EQ(text.find(kEscapedCredential), std::string::npos) << text;
            // Every spelling of the credential starts with its unreserved characters.
            EXPECT_EQ(text.find("a-._~"), std::string::npos) << text;
        }
        console.reset();
    }

    // The captured standard output as lines.
    std::vector<std::string> OutLines() const
    {
        std::vector<std::string> lines;
        std::istringstream text(console->Out());
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        return lines;
    }

    // A loopback address on which nothing listens.
    static std::string RefusedBaseUrl()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return "http://127.0.0.1:" + std::to_string(port);
    }

    std::string serviceRoot; // the folder served under /files/; set it before SetUp
    std::unique_ptr<FakeService> service;
    std::unique_ptr<ConsoleCapture> console;
};

} // namespace vell::networking::testing
