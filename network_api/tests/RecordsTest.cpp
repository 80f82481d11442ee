/*
 * Turns the bodies of service replies into typed records through SetMessage and checks the record,
 * the kept text and the display message, with no network involved. The helpers build a status-200
 * result from a string, and the tests then look at its payload, which is null when the body can't
 * be read as that record. Well-formed bodies come first, then a table of bodies that must be
 * refused, then repeated use of one result and the text meant for display. The tests share no
 * state, so their order doesn't matter.
 */
#include "vell_networking/NetworkApiInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace vell::networking {
namespace {

template <typename T>
using Result = NetworkApiInterface::RequestResult<T>;

// The result of a status-200 reply with this body.
template <typename T>
Result<T> Answered(const std::string& body)
{
    Result<T> result;
    result.code = 200;
    // The true flag asks for the body to be read into the payload, while false keeps the text
    // alone. The code set above isn't what triggers the reading: OnlyASuccessfulReadLeavesARecord
    // sets no code and still gets a record.
    result.SetMessage(body, true);
    return result;
}

// Whether a status-200 body gives a record; the raw body is kept either way.
template <typename T>
bool ReadsAndKeepsTheBody(const std::string& body)
{
    const Result<T> result = Answered<T>(body);
    // These checks are non-fatal, so the function still returns its verdict and the caller's own
    // expectation runs too.
    EXPECT_EQ(result.code, 200);
    EXPECT_EQ(result.GetMessageString(), body);
    return result.payload != nullptr;
}

// Widens major and minor to int, so that they compare and print as numbers, and puts a whole list
// into one comparison that also covers its length and order.
std::vector<std::tuple<int, int, uint32_t>> Versions(const ChangelogInfoList& list)
{
    std::vector<std::tuple<int, int, uint32_t>> versions;
    for (const ChangelogInfo& info : list.logs)
        versions.emplace_back(info.major, info.minor, info.update_time);
    return versions;
}

TEST(Records, FileListingReadsEveryMemberInOrder)
{
    // The first entry leaves out recommended_filename and has a null minor_version, and the second
    // has a null recommended_filename and no dates, so both ways of lacking an optional value are
    // covered. The unknown member must be skipped without harm.
    const auto result = Answered<FileInfoList>(R"({
        "customer_name": "Acme \u00e9", "show_name": "Demo", "license_id": "L-1", "unknown": [1],
        "files": [
            {"cloud_id": "c1", "file_type": "SONG", "original_file_created": -5, "file_uploaded": 9000000000,
             "size": 12, "checksum": "ab", "checksum_type": "md5", "link": "http://h/1",
             "recommended_location": "data", "major_version": 4294967301, "minor_version": null},
            {"cloud_id": "c2", "file_type": "SCORE", "size": 18446744073709551615, "checksum": "", "checksum_type": "",
             "link": "http://h/2", "recommended_filename": null, "recommended_location": "x",
             "major_version": 2, "minor_version": 7}
        ]})");
    ASSERT_NE(result.payload, nullptr);
    const FileInfoList& list = *result.payload;
    EXPECT_EQ(list.customer_name, "Acme \xC3\xA9");
    EXPECT_EQ(list.show_name, "Demo");
    EXPECT_EQ(list.license_id, "L-1");
    ASSERT_EQ(list.files.size(), 2u);

    const FileInfo& first = list.files[0];
    EXPECT_EQ(first.cloud_id, "c1");
    EXPECT_EQ(first.file_type, "SONG");
    EXPECT_EQ(first.original_file_created, -5);
    // 9000000000 is more than 32 bits can hold, so this fails if the time is narrowed on the way.
    EXPECT_EQ(first.file_uploaded, 9000000000);
    EXPECT_EQ(first.size, 12u);
    EXPECT_EQ(first.checksum, "ab");
    EXPECT_EQ(first.checksum_type, "md5");
    EXPECT_EQ(first.link, "http://h/1");
    EXPECT_EQ(first.recommended_filename, "");
    EXPECT_EQ(first.recommended_location, "data");
    // 4294967301 is 2^32 + 5, and the low 32 bits leave 5.
    EXPECT_EQ(first.major_version, 5u);
    EXPECT_EQ(first.minor_version, 0u);

    const FileInfo& second = list.files[1];
    EXPECT_EQ(second.cloud_id, "c2");
    EXPECT_EQ(second.file_type, "SCORE");
    EXPECT_EQ(second.original_file_created, 0);
    EXPECT_EQ(second.size, 18446744073709551615u); // -1 as 64 bits: beyond every cap
    EXPECT_EQ(second.link, "http://h/2");
    EXPECT_EQ(second.recommended_filename, "");
    EXPECT_EQ(second.recommended_location, "x");
    EXPECT_EQ(second.major_version, 2u);
    EXPECT_EQ(second.minor_version, 7u);

    // A listing with no "files" member is an empty show, not an error. A "files" member of another
    // type is refused, as the table in UnreadableBodiesGiveNoRecordAndKeepTheBody shows.
    const auto withoutFiles = Answered<FileInfoList>(R"({"customer_name": "", "show_name": "", "license_id": ""})");
    ASSERT_NE(withoutFiles.payload, nullptr);
    EXPECT_TRUE(withoutFiles.payload->files.empty());
}

TEST(Records, ChangelogVersionsKeepReplyOrderAndTheLowBits)
{
    const auto listed = Answered<ChangelogInfoList>(
        R"({"result":{"available_logs":[{"major":300,"minor":2,"update_time":4294967303},)"
        R"({"major":1,"minor":0,"update_time":5},{"major":-1}]}})");
    ASSERT_NE(listed.payload, nullptr);
    // Major keeps its low 8 bits, so 300 = 256 + 44 gives 44 and -1 gives 255. The time keeps its
    // low 32 bits, so 4294967303 = 2^32 + 7 gives 7. Members missing from the third entry read as
    // 0.
    EXPECT_EQ(Versions(*listed.payload),
              (std::vector<std::tuple<int, int, uint32_t>>{{44, 2, 7}, {1, 0, 5}, {255, 0, 0}}));

    // An empty array and a missing one both give a record with no logs. The enclosing "result" is
    // required, though: a bare {} is refused in the table further down.
    for (const char* empty : {R"({"result":{"available_logs":[]}})", R"({"result":{}})"}) {
        const auto result = Answered<ChangelogInfoList>(empty);
        ASSERT_NE(result.payload, nullptr) << empty;
        EXPECT_TRUE(result.payload->logs.empty()) << empty;
    }

    // The latest version is read from the top level. The nested "result" full of nines is a decoy
    // that would show up if the reader looked there, as it does for the list and the link.
    const auto latest = Answered<ChangelogInfo>(
        R"({"major":1,"minor":2,"update_time":3,"result":{"major":9,"minor":9,"update_time":9}})");
    ASSERT_NE(latest.payload, nullptr);
    EXPECT_EQ(std::make_tuple(int(latest.payload->major), int(latest.payload->minor), latest.payload->update_time),
              std::make_tuple(1, 2, 3u));
}

TEST(Records, LinkShowInfoAndUploadResult)
{
    // Here the members must lie under "result"; the same members at the top level are refused in
    // the table below.
    const auto link = Answered<ChangelogFullInfo>(
        R"({"result":{"major":3,"minor":1,"update_time":10,"download_link":"http://h/f",)"
        R"("recommendedFilename":"S-3.1.logdata"}})");
    ASSERT_NE(link.payload, nullptr);
    EXPECT_EQ(link.payload->major, 3);
    EXPECT_EQ(link.payload->minor, 1);
    EXPECT_EQ(link.payload->update_time, 10u);
    EXPECT_EQ(link.payload->download_link, "http://h/f");
    EXPECT_EQ(link.payload->recommendedFilename, "S-3.1.logdata");

    const auto show = Answered<ShowInfo>(R"({"show_info":{"customer_name":"Acme","show_name":"Demo",
        "expiration_date":1767225600,"license_id":"L-1","license_type":"pellmora"}})");
    ASSERT_NE(show.payload, nullptr);
    EXPECT_EQ(show.payload->customer_name, "Acme");
    EXPECT_EQ(show.payload->show_name, "Demo");
    EXPECT_EQ(show.payload->expiration_date, 1767225600.0);
    EXPECT_EQ(show.payload->license_id, "L-1");
    EXPECT_EQ(show.payload->license_type, "pellmora");

    // An upload's reply has no required form, so even text that isn't JSON gives a record.
    EXPECT_NE(Answered<UploadResult>("not json at all").payload, nullptr);
}

TEST(Records, UnreadableBodiesGiveNoRecordAndKeepTheBody)
{
    // Each instantiation has the same plain function type, which lets rows for different record
    // types share one array.
    const auto Show = &ReadsAndKeepsTheBody<ShowInfo>;
    const auto Files = &ReadsAndKeepsTheBody<FileInfoList>;
    const auto Logs = &ReadsAndKeepsTheBody<ChangelogInfoList>;
    const auto Latest = &ReadsAndKeepsTheBody<ChangelogInfo>;
    const auto Link = &ReadsAndKeepsTheBody<ChangelogFullInfo>;
    // This and the names below are complete and readable by themselves, so a row that adds one bad
    // member is refused for that member alone.
    const std::string file = R"("cloud_id":"c","file_type":"SONG","checksum":"","checksum_type":"","link":"l")";
    const std::string names = R"("customer_name":"c","show_name":"s","license_id":"i")";
    // Sizes must be plain integers that fit 64 bits: "12" and 1e3 are refused although their
    // values would fit, and 18446744073709551616 is 2^64, one more than the largest size read in
    // the listing test. Unlike the version numbers, a size too large is refused and not cut to its
    // low bits.
    const struct {
        bool (*read)(const std::string&);
        std::string body;
    } rows[] = {
        {Show, "not json"},
        {Show, "[]"},
        {Show, ""},
        {Show, R"({"show_info":{"customer_name":"c","show_name":"s","license_id":"i","license_type":"t"}} x)"},
        {Files, "[]"},
        {Show, "{}"},
        {Show, R"({"show_info": 5})"},
        {Show, R"({"show_info":{"customer_name":"c","show_name":7,"license_id":"i","license_type":"t"}})"},
        {Show, R"({"show_info":{"customer_name":"c","show_name":"s","license_id":"i"}})"},
        {Show, R"({"show_info":{"customer_name":"c","show_name":"s","license_id":"i","license_type":"t",)"
               R"("expiration_date":1.5}})"},
        {Files, "{" + names + R"(,"files":{}})"},
        {Files, "{" + names + R"(,"files":[{)" + file + R"(}, 3]})"},
        {Files, "{" + names +
                    R"(,"files":[{"cloud_id":null,"file_type":"SONG","checksum":"","checksum_type":"","link":"l"}]})"},
        {Files, "{" + names + R"(,"files":[{)" + file + R"(,"size":"12"}]})"},
        {Files, "{" + names + R"(,"files":[{)" + file + R"(,"recommended_filename":3}]})"},
        {Files, "{" + names + R"(,"files":[{)" + file + R"(,"size":1e3}]})"},
        {Files, "{" + names + R"(,"files":[{)" + file + R"(,"size":18446744073709551616}]})"},
        {Files, R"({"customer_name":"c","show_name":"s","files":[]})"},
        {Logs, R"({"result":{"available_logs":[{"major":1.5,"minor":0,"update_time":1}]}})"},
        {Logs, R"({"result": []})"},
        {Logs, R"({})"},
        {Logs, R"({"result":{"available_logs":{}}})"},
        {Latest, R"({"major":true})"},
        {Latest, "[1,2,3]"},
        {Link, R"({"result":{"major":1,"minor":0,"update_time":1,"recommendedFilename":"f"}})"},
        {Link, R"({"major":1,"minor":0,"update_time":1,"download_link":"l","recommendedFilename":"f"})"},
        // Nesting this deep must not exhaust the stack, closed or not.
        {Show, std::string(1000000, '[')},
        {Files, std::string(1000000, '[') + std::string(1000000, ']')},
    };
    for (const auto& row : rows) {
        // The rows share the same expectation lines, so the trace is what tells which body failed,
        // also for the checks made inside the reader.
        SCOPED_TRACE(row.body);
        EXPECT_FALSE(row.read(row.body));
    }
}

TEST(Records, OnlyASuccessfulReadLeavesARecord)
{
    const std::string readable = R"({"major":1,"minor":2,"update_time":3})";
    Result<ChangelogInfo> result;
    // A readable body alone is not enough: without the flag no record may appear.
    result.SetMessage(readable, false);
    EXPECT_EQ(result.payload, nullptr);

    result.SetMessage(readable, true);
    ASSERT_NE(result.payload, nullptr);
    // A later unreadable body must not leave the earlier record behind.
    result.SetMessage("{", true);
    EXPECT_EQ(result.payload, nullptr);
    EXPECT_EQ(result.GetMessageString(), "{");

    // The kept text must travel with a move. Nothing is asked of the moved-from result afterwards.
    Result<ChangelogInfo> moved = std::move(result);
    EXPECT_EQ(moved.GetMessageString(), "{");
}

TEST(Records, DisplayMessageIsTheMessageMemberOrTheRawBody)
{
    // The message is taken when the body is an object whose "message" is a string. A number, a
    // null, an array or plain text falls back to the whole body, so {"message": 5} is displayed as
    // it came.
    const struct {
        const char* body;
        const char* display;
    } rows[] = {
        {R"({"message": "x"})", "x"},
        {R"({"message": "caf\u00e9", "code": 3})", "caf\xC3\xA9"},
        {R"({"message": 5})", R"({"message": 5})"},
        {R"({"message": null})", R"({"message": null})"},
        {R"(["message"])", R"(["message"])"},
        {"plain text", "plain text"},
        {"", ""},
    };
    for (const auto& row : rows) {
        // The base class is enough here, since the display text needs no record type.
        NetworkApiInterface::RequestResultBase result;
        result.SetMessage(row.body, false);
        EXPECT_EQ(result.GetDisplayMessage(), row.display) << row.body;
    }
}

} // namespace
} // namespace vell::networking
