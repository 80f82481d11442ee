/*
 * Decodes an HTTP/1.x response fed in pieces of any size, appending the plain body to the caller's
 * buffer. step_ says what the next bytes are: body data is copied through at once, while
 * everything else is gathered into lines by TakeLine_ and interpreted by OnLine_. OnHeadEnd_
 * decides from the status and headers how the body is framed. Feed ignores bytes once the state is
 * Done or Failed, and End must be called when the connection closes, since some bodies end only
 * there.
 */
#include "HttpResponseParser.h"

#include <algorithm>

namespace vell::networking {

namespace {

// Both digit limits keep a size within a qint64: 15 hexadecimal digits are 60 bits, and 18 decimal
// digits stay below 10^18.
constexpr qsizetype kMaxHexDigits = 15;  // a chunk of up to 2^60 bytes
constexpr qsizetype kMaxDecimalDigits = 18; // a length of up to 10^18 bytes

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool AllDigits(QByteArrayView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), IsDigit);
}

int HexValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The comma-separated elements of every field of this name, in order.
QList<QByteArray> Elements(const HttpResponseParser::Fields& fields, const char* name)
{
    QList<QByteArray> elements;
    for (const auto& [fieldName, value] : fields) {
        if (fieldName.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // One field "5, 5" gives the same two elements as two fields of "5".
        for (const QByteArray& element : value.split(','))
            elements.append(element.trimmed().toLower());
    }
    return elements;
}

} // namespace

HttpResponseParser::HttpResponseParser(bool bodiless) : bodiless_(bodiless) {}

void HttpResponseParser::Feed(QByteArrayView bytes, QByteArray& body)
{
    qsizetype at = 0;
    while (at < bytes.size() && (state_ == State::Head || state_ == State::Body)) {
        const QByteArrayView rest = bytes.sliced(at);
        if (step_ == Step::Length || step_ == Step::ChunkData) {
            // The piece may end inside the data or run past it; what is left over is handled by
            // the next turn of the loop.
            const auto take = static_cast<qsizetype>(std::min<qint64>(remaining_, rest.size()));
            body.append(rest.first(take));
            remaining_ -= take;
            at += take;
            if (remaining_ == 0 && step_ == Step::Length)
                Finish_();
            else if (remaining_ == 0)
                step_ = Step::ChunkEnd;
        } else if (step_ == Step::UntilClose) {
            body.append(rest);
            at = bytes.size();
        } else {
            qsizetype used = 0;
            const bool whole = TakeLine_(rest, used);
            at += used;
            if (whole)
                OnLine_();
        }
    }
}

void HttpResponseParser::End()
{
    if (state_ == State::Done || state_ == State::Failed)
        return;
    if (step_ == Step::UntilClose)
        Finish_();
    else
        Fail_("the connection ended before the reply did");
}

bool HttpResponseParser::TakeLine_(QByteArrayView bytes, qsizetype& used)
{
    const qsizetype end = bytes.indexOf('\n');
    // Without a line end the whole piece is kept in line_, and the next Feed continues it. The
    // limits are checked before appending, so an endless line cannot grow the memory.
    used = end < 0 ? bytes.size() : end + 1;
    // The line end itself does not count towards the line's length.
    if (step_ == Step::ChunkSize && line_.size() + used > kChunkSizeLineLimit + 2) {
        Fail_("a chunk's size line is longer than " + std::to_string(kChunkSizeLineLimit / 1024) + " KiB");
        return false;
    }
    if (line_.size() + used > kLineLimit + 2) {
        Fail_("a line of the reply is longer than " + std::to_string(kLineLimit / 1024) + " KiB");
        return false;
    }
    if (step_ == Step::StatusLine || step_ == Step::FieldLine || step_ == Step::TrailerLine) {
        // Head and trailer bytes are counted across lines, line ends included, which bounds many
        // short fields as well as one long one.
        headBytes_ += used;
        if (headBytes_ > kHeadLimit) {
            Fail_("its header fields are longer than " + std::to_string(kHeadLimit / 1024) + " KiB");
            return false;
        }
    }
    line_.append(bytes.first(used));
    if (end < 0)
        return false;
    line_.chop(1);
    // A line may end in "\r\n" or in "\n" alone.
    if (line_.endsWith('\r'))
        line_.chop(1);
    return true;
}

void HttpResponseParser::OnLine_()
{
    switch (step_) {
    case Step::StatusLine:
        OnStatusLine_();
        break;
    case Step::FieldLine:
        OnFieldLine_();
        break;
    case Step::ChunkSize:
        OnChunkSize_();
        break;
    case Step::ChunkEnd:
        if (!line_.isEmpty())
            Fail_("a chunk does not end where its size says");
        else
            step_ = Step::ChunkSize;
        break;
    case Step::TrailerLine:
        if (line_.isEmpty())
            Finish_();
        break;
    default:
        break;
    }
    line_.clear();
}

void HttpResponseParser::OnStatusLine_()
{
    // An empty line before the status line is tolerated, as the protocol asks.
    if (line_.isEmpty() && headBytes_ <= 2)
        return;
    const QByteArray& line = line_;
    // In "HTTP/1.1 200 OK" the minor version is at 7, a blank at 8, the status at 9 to 11 and the
    // reason from 13. "HTTP/1.1 200" without a reason passes too. The length is tested first
    // because the indexes rely on it.
    if (line.size() < 12 || !line.startsWith("HTTP/1.") || !IsDigit(line[7]) || line[8] != ' ' ||
        !AllDigits(QByteArrayView(line).sliced(9, 3)) || (line.size() > 12 && line[12] != ' ')) {
        Fail_("its status line is not one of HTTP/1.x");
        return;
    }
    status_ = line.mid(9, 3).toInt();
    reason_ = line.mid(13).trimmed();
    // Drops the fields of an interim answer that came before.
    fields_.clear();
    step_ = Step::FieldLine;
}

void HttpResponseParser::OnFieldLine_()
{
    if (line_.isEmpty()) {
        OnHeadEnd_();
        return;
    }
    // A line that starts with a blank continues the field before it.
    if (line_.front() == ' ' || line_.front() == '\t') {
        if (fields_.isEmpty()) {
            Fail_("its header starts with a continuation line");
            return;
        }
        fields_.last().second += ' ' + line_.trimmed();
        return;
    }
    const qsizetype colon = line_.indexOf(':');
    const QByteArray name = line_.left(colon);
    // A blank in the name is refused, so "Name : x" fails.
    if (colon <= 0 || name.contains(' ') || name.contains('\t')) {
        Fail_("a header field has no name");
        return;
    }
    fields_.append({name, line_.mid(colon + 1).trimmed()});
}

void HttpResponseParser::OnHeadEnd_()
{
    // An interim answer (100 Continue and the like) comes before the final one.
    if (status_ >= 100 && status_ < 200 && status_ != 101) {
        if (++interims_ > kInterimLimit) {
            Fail_("it sent more than " + std::to_string(kInterimLimit) + " interim answers");
            return;
        }
        step_ = Step::StatusLine;
        // Each head has the full limit to itself; the number of interim answers is bounded
        // separately.
        headBytes_ = 0;
        return;
    }
    state_ = State::Body;
    // These replies end with their head, whatever length or coding they announce.
    if (bodiless_ || status_ == 101 || status_ == 204 || status_ == 304) {
        Finish_();
        return;
    }
    const QList<QByteArray> codings = Elements(fields_, "Transfer-Encoding");
    if (!codings.isEmpty()) {
        // Any other coding last leaves the connection's end as the body's end.
        step_ = codings.last() == "chunked" ? Step::ChunkSize : Step::UntilClose;
        return;
    }
    const QList<QByteArray> lengths = Elements(fields_, "Content-Length");
    if (lengths.isEmpty()) {
        step_ = Step::UntilClose;
        return;
    }
    for (const QByteArray& length : lengths) {
        // Repeated lengths must agree as text: "5, 5" passes, "5, 6" and "5, 05" fail.
        if (!AllDigits(length) || length.size() > kMaxDecimalDigits || length != lengths.front()) {
            Fail_("its Content-Length is not one number");
            return;
        }
    }
    remaining_ = lengths.front().toLongLong();
    step_ = Step::Length;
    // Feed acts only on further bytes, and none may come after an empty body.
    if (remaining_ == 0)
        Finish_();
}

void HttpResponseParser::OnChunkSize_()
{
    // The size may be followed by extensions after a ";", which are ignored.
    const qsizetype extensions = line_.indexOf(';');
    const QByteArray size = (extensions < 0 ? line_ : line_.first(extensions)).trimmed();
    qint64 value = 0;
    bool valid = !size.isEmpty() && size.size() <= kMaxHexDigits;
    for (const char c : size) {
        valid = valid && HexValue(c) >= 0;
        // For "1A;x=y" the extension is cut off and the value goes from 1 to 1 * 16 + 10 = 26.
        value = valid ? value * 16 + HexValue(c) : 0;
    }
    if (!valid) {
        Fail_("a chunk's size is not a hexadecimal number");
        return;
    }
    // The chunk of size 0 is the last; trailer lines follow up to an empty one, counted against a
    // fresh head limit and then discarded.
    if (value == 0) {
        step_ = Step::TrailerLine;
        headBytes_ = 0;
        return;
    }
    remaining_ = value;
    step_ = Step::ChunkData;
}

void HttpResponseParser::Fail_(const std::string& why)
{
    // Leaving Head and Body is what stops the loop in Feed. The text continues a sentence that
    // HttpReply begins.
    state_ = State::Failed;
    step_ = Step::Over;
    failure_ = why;
    line_.clear();
}

void HttpResponseParser::Finish_()
{
    state_ = State::Done;
    step_ = Step::Over;
    line_.clear();
}

} // namespace vell::networking
