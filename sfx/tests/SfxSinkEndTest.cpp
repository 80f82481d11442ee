// What ends a run's event loop: the states its sink reports, and whether its stream has
// more to read.
#include "SfxSinkEnd.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using vell::audio::SfxSinkEnd;

constexpr int kQueuedMs = 50;
// Far beyond the queued sound and its margin: a loop not ended by then is not ended.
constexpr int kLongAfterMs = 400;

class SinkEnd : public ::testing::Test {
protected:
    // Runs the loop, the reports given first; the time until something ended it, or -1
    // when only the limit did.
    qint64 EndedAfter(const std::function<void()>& reports, int limitMs = kLongAfterMs)
    {
        bool limited = false;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop_, [&] {
            limited = true;
            loop_.quit();
        });
        QElapsedTimer clock;
        QTimer::singleShot(0, &loop_, [&] {
            clock.start();
            limit.start(limitMs);
            reports();
        });
        loop_.exec();
        return limited ? -1 : clock.elapsed();
    }

    QEventLoop loop_;
    bool moreToRead_ = true;
    SfxSinkEnd end_{loop_, [this] { return moreToRead_; }, [] { return kQueuedMs; }};
};

// A stream that ran dry in the sound server turns the sink idle from the server's thread,
// a report that may come after the sink has read on and turned active again: while the
// stream has more to read, it ends nothing.
TEST_F(SinkEnd, AnIdleSinkWhoseStreamHasMoreToReadPlaysOn)
{
    EXPECT_EQ(EndedAfter([this] {
                  end_.OnState(QAudio::ActiveState);
                  end_.OnState(QAudio::IdleState);
              }),
              -1);
    EXPECT_EQ(EndedAfter([this] {
                  end_.OnState(QAudio::IdleState);
                  end_.OnState(QAudio::ActiveState);
                  end_.OnState(QAudio::IdleState);
              }),
              -1);
    EXPECT_TRUE(end_.Active());
}

// At the end of its stream the sink turns idle with its last sound still queued in the
// server: the loop ends once that has played, unless the sink turns active again first.
TEST_F(SinkEnd, AnIdleSinkAtTheEndOfItsStreamEndsOnceItsQueuedSoundHasPlayed)
{
    moreToRead_ = false;
    const qint64 ended = EndedAfter([this] {
        end_.OnState(QAudio::ActiveState);
        end_.OnState(QAudio::IdleState);
    }, 10000);
    EXPECT_GE(ended, kQueuedMs);
    EXPECT_EQ(EndedAfter([this] {
                  end_.OnState(QAudio::IdleState);
                  end_.OnState(QAudio::ActiveState);
              }),
              -1);
}

TEST_F(SinkEnd, AStoppedOrSuspendedSinkEndsAtOnce)
{
    for (const QAudio::State state : {QAudio::StoppedState, QAudio::SuspendedState}) {
        SCOPED_TRACE(state);
        const qint64 ended = EndedAfter([this, state] { end_.OnState(state); }, 10000);
        EXPECT_GE(ended, 0);
        EXPECT_LT(ended, kQueuedMs);
    }
    EXPECT_FALSE(end_.Active());
}

} // namespace
