#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>

#include <string>

namespace vell::networking {

// Reads one HTTP/1.1 response from the bytes of its connection in whatever pieces they
// come: the status line, the header fields, then the body whatever its framing (a
// length, chunks, or the end of the connection), handing the body's bytes out as they
// are decoded. It keeps no more than one line of its own, so what it holds never grows
// with the body, and a line or head beyond its limit is refused.
class HttpResponseParser {
public:
    enum class State { Head, Body, Done, Failed };
    using Fields = QList<QPair<QByteArray, QByteArray>>;

    // bodiless: the answer to a HEAD request, which has none whatever its fields say.
    explicit HttpResponseParser(bool bodiless = false);

    // Takes all of bytes and appends the body's bytes among them to body. Bytes after the
    // end of the response are ignored.
    void Feed(QByteArrayView bytes, QByteArray& body);
    // The connection has ended: completes a body that runs to the end of the connection;
    // any other response that has not ended fails.
    void End();

    State GetState() const { return state_; }
    // The final status and its fields, once the head has been read (interim 1xx answers
    // are skipped).
    int Status() const { return status_; }
    const QByteArray& Reason() const { return reason_; }
    const Fields& HeaderFields() const { return fields_; }
    // Why the response cannot be read; empty unless the state is Failed.
    const std::string& Failure() const { return failure_; }

    // Far beyond what a server sends, near enough to keep what a line or head holds small.
    static constexpr qsizetype kLineLimit = 64 * 1024;
    static constexpr qsizetype kHeadLimit = 256 * 1024;
    // A chunk's size line is a number and perhaps a few extensions: one of its limit, each
    // with a byte of data, would take the reader's time for ever at a trickle of the body.
    static constexpr qsizetype kChunkSizeLineLimit = 1024;
    // Interim answers (100 Continue and the like) before the final one; a server that
    // sends them without end would hold the reader for ever.
    static constexpr int kInterimLimit = 8;

private:
    enum class Step { StatusLine, FieldLine, ChunkSize, ChunkData, ChunkEnd, TrailerLine, Length, UntilClose, Over };

    // Adds bytes to the line being read up to its line feed; true with the whole line
    // (without its line end) in line_. used counts the bytes taken.
    bool TakeLine_(QByteArrayView bytes, qsizetype& used);
    void OnLine_();
    void OnStatusLine_();
    void OnFieldLine_();
    void OnHeadEnd_();
    void OnChunkSize_();
    void Fail_(const std::string& why);
    void Finish_();

    const bool bodiless_;
    State state_ = State::Head;
    Step step_ = Step::StatusLine;
    QByteArray line_;
    qsizetype headBytes_ = 0; // of the head or the trailer being read
    int interims_ = 0;        // interim answers read
    int status_ = 0;
    QByteArray reason_;
    Fields fields_;
    qint64 remaining_ = 0; // of the body framed by a length, or of the current chunk
    std::string failure_;
};

} // namespace vell::networking
