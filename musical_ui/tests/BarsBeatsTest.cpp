#include "controllers/bars/BarListModel.h"
#include "controllers/bars/BarsBeatsEventSequence.h"

#include <QAbstractItemModelTester>
#include <QtTest>

#include <stdexcept>
#include <string>
#include <vector>

using vell::qt::BarListModel;
using vell::qt::BarsBeatsEventSequence;
using Grid = TL::TimelineSequence<TL::BarsBeats>;

namespace {

// Bars in 4/4 at 480 ticks per quarter, one after the other from tick 0.
Grid FourFour(const std::vector<std::string>& bars)
{
    Grid grid;
    uint32_t tick = 0;
    for (const std::string& bar : bars) {
        for (int beat = 1; beat <= 4; ++beat, tick += 480)
            grid.push_back(TL::BarsBeats(tick, bar, beat));
    }
    return grid;
}

std::vector<std::string> Names(const BarsBeatsEventSequence::Bar& bar)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < bar.GetBeatCount(); ++i)
        names.push_back(bar.GetBeatName(i));
    return names;
}

QList<uint> Uints(std::initializer_list<uint> values)
{
    return QList<uint>(values);
}

} // namespace

class BarsBeatsTest : public QObject {
    Q_OBJECT

private slots:
    void anEmptySequenceHasNoBarsAndNoBeats()
    {
        const BarsBeatsEventSequence sequence{Grid()};
        QCOMPARE(sequence.GetBarCount(), size_t(0));
        QCOMPARE(sequence.GetNearestTick(0), 0u);
        QCOMPARE(sequence.GetNearestTick(5000), 0u);
    }

    void pickupBeatsFormAFirstUnknownBar()
    {
        const BarsBeatsEventSequence sequence{Grid{TL::BarsBeats(0, "0", 3), TL::BarsBeats(480, "0", 4),
                                                   TL::BarsBeats(960, "1", 1), TL::BarsBeats(1440, "1", 2)}};
        QCOMPARE(sequence.GetBarCount(), size_t(2));
        const BarsBeatsEventSequence::Bar pickup = sequence.GetBarAt(0);
        QCOMPARE(pickup.GetBarNumber(), std::string("Unk"));
        QCOMPARE(pickup.GetTick(), 0u);
        QCOMPARE(Names(pickup), (std::vector<std::string>{"3", "4"}));
        QCOMPARE(pickup.GetBeatTick("4"), 480u);
        QCOMPARE(sequence.GetBarAt(1).GetBarNumber(), std::string("1"));
        QCOMPARE(sequence.GetBarAt(1).GetTick(), 960u);
    }

    void nearestTickSnapsToTheNearerBeat_data()
    {
        QTest::addColumn<uint>("tick");
        QTest::addColumn<uint>("nearest");
        QTest::newRow("on a beat") << 200u << 200u;
        QTest::newRow("halfway takes the earlier") << 150u << 100u;
        QTest::newRow("past halfway") << 151u << 200u;
        QTest::newRow("below the first") << 20u << 100u;
        QTest::newRow("above the last") << 900u << 300u;
    }
    void nearestTickSnapsToTheNearerBeat()
    {
        QFETCH(uint, tick);
        QFETCH(uint, nearest);
        const BarsBeatsEventSequence sequence{
            Grid{TL::BarsBeats(100, "1", 1), TL::BarsBeats(200, "1", 2), TL::BarsBeats(300, "1", 3)}};
        QCOMPARE(sequence.GetNearestTick(tick), nearest);
    }

    void aDownbeatAtAnEarlierTickReplacesThatBarInItsPlace()
    {
        const BarsBeatsEventSequence sequence{Grid{TL::BarsBeats(0, "1", 1), TL::BarsBeats(480, "1", 2),
                                                   TL::BarsBeats(960, "2", 1), TL::BarsBeats(1440, "2", 2),
                                                   TL::BarsBeats(0, "3", 1), TL::BarsBeats(240, "3", 2)}};
        QCOMPARE(sequence.GetBarCount(), size_t(2));
        const BarsBeatsEventSequence::Bar first = sequence.GetBarAt(0);
        QCOMPARE(first.GetBarNumber(), std::string("3"));
        QCOMPARE(Names(first), (std::vector<std::string>{"1", "2"}));
        QCOMPARE(first.GetBeatTick("2"), 240u);
        QCOMPARE(sequence.GetBarAt(1).GetBarNumber(), std::string("2"));
    }

    void twoDownbeatsInARowAtOneTickAreRefused()
    {
        try {
            BarsBeatsEventSequence sequence{
                Grid{TL::BarsBeats(960, "1", 1), TL::BarsBeats(1200, "1", 2), TL::BarsBeats(960, "2", 1)}};
            QFAIL("no exception");
        } catch (const std::runtime_error& e) {
            QCOMPARE(std::string(e.what()), std::string("barBeat with duplicate tick index."));
        }
    }

    void aBeatNumberSeenAgainIsListedAgainWithTheLaterTick()
    {
        const BarsBeatsEventSequence sequence{
            Grid{TL::BarsBeats(0, "1", 1), TL::BarsBeats(480, "1", 2), TL::BarsBeats(960, "1", 2)}};
        const BarsBeatsEventSequence::Bar bar = sequence.GetBarAt(0);
        QCOMPARE(Names(bar), (std::vector<std::string>{"1", "2", "2"}));
        QCOMPARE(bar.GetBeatTick("2"), 960u);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, bar.GetBeatTick("3"));
        QCOMPARE(sequence.GetSequence().size(), size_t(3));
    }

    void aStartOnABeatListsBarsFromThatBeat()
    {
        const Grid grid = FourFour({"10", "11", "12", "13"});
        BarListModel model(nullptr, &grid, 3840);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.data(model.index(0), BarListModel::BarRole).toString(), QStringLiteral("12"));
        QCOMPARE(model.GetStartTick(), 0u);
        QCOMPARE(model.GetStartBar(), QString());
        QCOMPARE(model.GetStartBeat(), 0u);
    }

    void aStartBetweenBeatsListsTheBeatBeforeItFirst()
    {
        const Grid grid = FourFour({"10", "11", "12", "13"});
        // Between beats 2 and 3 of bar 12.
        BarListModel model(nullptr, &grid, 3840 + 700);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.data(model.index(0), BarListModel::BarRole).toString(), QStringLiteral("12"));
        QCOMPARE(model.getBeats(0).value<QList<uint>>(), Uints({2, 3, 4}));
        QCOMPARE(model.data(model.index(0), BarListModel::BeatsRole).toUInt(), 2u);
        QCOMPARE(model.data(model.index(0), BarListModel::TimesRole).value<QList<uint>>(),
                 Uints({4320, 4800, 5280}));
        QCOMPARE(model.GetStartTick(), 4320u);
        QCOMPARE(model.GetStartBar(), QStringLiteral("12"));
        QCOMPARE(model.GetStartBeat(), 2u);
        QCOMPARE(model.getTime(QStringLiteral("12"), 3).toUInt(), 4800u);
        // A beat the bar lacks gives its first tick.
        QCOMPARE(model.getTime(std::string("12"), 9).toUInt(), 4320u);
        QCOMPARE(model.roleNames().value(BarListModel::TimesRole), QByteArray("times"));
    }

    void aBarWrittenOutAgainKeepsItsRowAndItsBeatsAligned()
    {
        const Grid grid = FourFour({"1", "2", "1"});
        BarListModel model(nullptr, &grid, 0);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.getBeats(0).value<QList<uint>>(), Uints({1, 2, 3, 4}));
        QCOMPARE(model.getBeats(1).value<QList<uint>>(), Uints({1, 2, 3, 4}));
        QCOMPARE(model.data(model.index(0), BarListModel::TimesRole).value<QList<uint>>(),
                 Uints({0, 480, 960, 1440}));
        QCOMPARE(model.getTime(QStringLiteral("1"), 3).toUInt(), 960u);
        QCOMPARE(model.getTime(QStringLiteral("2"), 4).toUInt(), 3360u);
    }

    void unlistedBarsAndRowsGiveNothing()
    {
        const Grid grid = FourFour({"1"});
        BarListModel model(nullptr, &grid, 0);
        QVERIFY(!model.getTime(QStringLiteral("7"), 1).isValid());
        QVERIFY(!model.getBeats(1).isValid());
        QVERIFY(!model.getBeats(-1).isValid());
        QVERIFY(!model.data(model.index(0), Qt::DisplayRole).isValid());

        BarListModel empty(nullptr, nullptr, 0);
        QAbstractItemModelTester tester(&empty, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(empty.rowCount(), 0);
        QCOMPARE(BarListModel().rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(BarsBeatsTest)
#include "BarsBeatsTest.moc"
