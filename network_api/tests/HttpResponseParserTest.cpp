#include "HttpResponseParser.h"

#include <gtest/gtest.h>

#include <string>

namespace vell::networking::testing {
namespace {

using State = HttpResponseParser::State;

struct Parsed {
    State state;
    int status;
    QByteArray reason;
    QByteArray body;
    std::string failure;
};

// Feeds response in pieces of pieceBytes (0: whole), then ends the connection when
// asked to.
Parsed Parse(const QByteArray& response, qsizetype pieceBytes, bool endConnection = false)
{
    HttpResponseParser parser;
    QByteArray body;
    const qsizetype step = pieceBytes == 0 ? response.size() : pieceBytes;
    for (qsizetype at = 0; at < response.size(); at += step)
        parser.Feed(QByteArrayView(response).sliced(at, std::min(step, response.size() - at)), body);
    if (endConnection)
        parser.End();
    return {parser.GetState(), parser.Status(), parser.Reason(), body, parser.Failure()};
}

// Every framing gives the same body whether its bytes come at once or one by one.
TEST(HttpResponseParser, EveryFramingGivesTheBodyHoweverTheBytesArrive)
{
    const struct {
        const char* name;
        QByteArray response;
        bool endConnection;
        int status;
        QByteArray reason;
        QByteArray body;
    } rows[] = {
        {"length, and bytes after the response",
         "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhelloEXTRA", false, 200, "OK", "hello"},
        {"chunks with an extension and a trailer",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;name=x\r\nhello\r\na\r\n0123456789\r\n"
         "0\r\nX-Trailer: 1\r\n\r\nEXTRA",
         false, 200, "OK", "hello0123456789"},
        {"bare line feeds, HTTP/1.0", "HTTP/1.0 200 Fine\nContent-Length: 2\n\nhi", false, 200, "Fine", "hi"},
        {"an interim 100 first",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 404 Not Found\r\nContent-Length: 2\r\n\r\nno", false, 404,
         "Not Found", "no"},
        {"204 has no body whatever its length", "HTTP/1.1 204 No Content\r\nContent-Length: 5\r\n\r\n", false, 204,
         "No Content", ""},
        {"to the connection's end", "HTTP/1.1 200 OK\r\n\r\nabc", true, 200, "OK", "abc"},
        {"another coding: to the connection's end",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\nContent-Length: 1\r\n\r\nabc", true, 200, "OK", "abc"},
        {"a status without a reason", "HTTP/1.1 503\r\nContent-Length: 0\r\n\r\n", false, 503, "", ""},
        {"eight interim answers, the most there may be",
         QByteArray("HTTP/1.1 100 Continue\r\n\r\n").repeated(8) + "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
         false, 200, "OK", "ok"},
        {"a chunk size line of 1024 bytes, the longest there may be",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2;" + QByteArray(1022, 'e') + "\r\nok\r\n0\r\n\r\n",
         false, 200, "OK", "ok"},
    };
    for (const auto& row : rows) {
        for (const qsizetype piece : {qsizetype{0}, qsizetype{1}}) {
            SCOPED_TRACE(std::string(row.name) + (piece == 0 ? ", at once" : ", byte by byte"));
            const Parsed parsed = Parse(row.response, piece, row.endConnection);
            EXPECT_EQ(parsed.state, State::Done) << parsed.failure;
            EXPECT_EQ(parsed.status, row.status);
            EXPECT_EQ(parsed.reason, row.reason);
            EXPECT_EQ(parsed.body, row.body);
        }
    }
}

TEST(HttpResponseParser, FieldsKeepTheirOrderAndContinuationLines)
{
    HttpResponseParser parser;
    QByteArray body;
    parser.Feed("HTTP/1.1 302 Found\r\nLocation: /next\r\nX-Long: one\r\n\ttwo\r\nContent-Length: 0\r\n\r\n", body);
    ASSERT_EQ(parser.GetState(), State::Done);
    const HttpResponseParser::Fields expected{{"Location", "/next"}, {"X-Long", "one two"}, {"Content-Length", "0"}};
    EXPECT_EQ(parser.HeaderFields(), expected);
}

TEST(HttpResponseParser, WhatCannotBeReadFailsWithItsReason)
{
    const QByteArray longLine(64 * 1024 + 1, 'a');
    QByteArray longHead = "HTTP/1.1 200 OK\r\n";
    for (int i = 0; i < 5; ++i)
        longHead += "X-Field: " + QByteArray(60 * 1024, 'a') + "\r\n";
    const struct {
        const char* name;
        QByteArray response;
        bool endConnection;
        const char* failure;
    } rows[] = {
        {"another protocol", "HTTP/2 200\r\n\r\n", false, "its status line is not one of HTTP/1.x"},
        {"a status of two digits", "HTTP/1.1 20 OK\r\n\r\n", false, "its status line is not one of HTTP/1.x"},
        {"a field without a name", "HTTP/1.1 200 OK\r\nno colon here\r\n\r\n", false, "a header field has no name"},
        {"two lengths", "HTTP/1.1 200 OK\r\nContent-Length: 5, 6\r\n\r\n", false,
         "its Content-Length is not one number"},
        {"a negative length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", false,
         "its Content-Length is not one number"},
        {"a chunk size that is no number", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false,
         "a chunk's size is not a hexadecimal number"},
        {"a chunk size of 16 digits", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1000000000000000\r\n",
         false, "a chunk's size is not a hexadecimal number"},
        {"a chunk longer than its size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabcd\r\n0\r\n\r\n",
         false, "a chunk does not end where its size says"},
        {"a line beyond 64 KiB", "HTTP/1.1 200 OK\r\nX-Field: " + longLine, false,
         "a line of the reply is longer than 64 KiB"},
        {"a chunk size line beyond 64 KiB", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1;" + longLine,
         false, "a chunk's size line is longer than 1 KiB"},
        {"a chunk size line of 1025 bytes",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1;" + QByteArray(1023, 'e') + "\r\n", false,
         "a chunk's size line is longer than 1 KiB"},
        {"nine interim answers", QByteArray("HTTP/1.1 100 Continue\r\n\r\n").repeated(9), false,
         "it sent more than 8 interim answers"},
        {"a head beyond 256 KiB", longHead, false, "its header fields are longer than 256 KiB"},
        {"cut short", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", true,
         "the connection ended before the reply did"},
        {"chunks cut short", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n", true,
         "the connection ended before the reply did"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Parsed parsed = Parse(row.response, 0, row.endConnection);
        EXPECT_EQ(parsed.state, State::Failed);
        EXPECT_EQ(parsed.failure, row.failure);
    }
}

// A chunk that never ends is handed out as it comes: a reader sees every byte of it, and
// the parser itself holds none.
TEST(HttpResponseParser, AnEndlessChunkIsHandedOutAsItComes)
{
    HttpResponseParser endless;
    QByteArray body;
    endless.Feed("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nfffffffffffffff\r\n{", body);
    const QByteArray blanks(1024 * 1024, ' ');
    for (int i = 1; i <= 3; ++i) {
        endless.Feed(blanks, body);
        EXPECT_EQ(body.size(), 1 + i * blanks.size());
        EXPECT_EQ(endless.GetState(), State::Body);
    }
}

} // namespace
} // namespace vell::networking::testing
