// The two-text list model and the OSC network destinations built on it.
#include "controllers/lists/DualRoledListModel.h"
#include "controllers/osc/NetworkListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using vell::NetworkItem;
using vell::NetworkListModel;

namespace {

// Returned as a shared pointer because the model's AddItem takes its rows in that form.
std::shared_ptr<DualRoleItem> Item(const QString& first, const QString& second)
{
    auto item = std::make_shared<DualRoleItem>();
    item->SetFirst(first);
    item->SetSecond(second);
    return item;
}

// Four rows "a" .. "d" with second texts "A" .. "D".
void FillFour(DualRoledListModel& model)
{
    // The two texts differ in case, so a result shows which role was read as well as which row.
    for (const char c : {'a', 'b', 'c', 'd'})
        model.AddItem(Item(QString(QChar(c)), QString(QChar(c)).toUpper()));
}

// Only the id, the name made from it and the transport differ between paths; the address and port
// are fixed, so tests can compare with known text.
CL::NetworkPath Path(const std::string& id, int transport = CL::NetworkPath::kUdp)
{
    return CL::NetworkPath(id, "Lights " + id, "10.0.0.5", 53000, transport);
}

} // namespace

// Each test builds its own models and shares nothing, so the order of the slots does not matter.
class NetworkListModelTest : public QObject {
    Q_OBJECT

private slots:
    void dataStrReadsRolesByName()
    {
        DualRoledListModel model;
        // The tester follows the model's signals and reports a broken model rule as a test
        // failure. It is made before the rows are added so that the inserts are checked too.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        FillFour(model);
        QCOMPARE(model.dataStr(0, "second").toString(), QString("A"));
        // An unknown role name falls back to the first text, here "b" of row 1.
        QCOMPARE(model.dataStr(1, "no such role").toString(), QString("b"));
        // With four rows the last is 3, so 4 is the first row outside. Both ends give an invalid
        // value.
        QVERIFY(!model.dataStr(4, "first").isValid());
        QVERIFY(!model.dataStr(-1, "first").isValid());
        QVERIFY(!model.data(model.index(model.rowCount(), 0), DualRoledListModel::FirstRole).isValid());
        QCOMPARE(model.data(model.index(2, 0), Qt::DisplayRole).toString(), QString("c"));
    }

    void setDataStoresKnownRolesOnly()
    {
        DualRoledListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        FillFour(model);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QVERIFY(model.setData(model.index(1, 0), "changed", DualRoledListModel::SecondRole));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(1, 0));
        // The signal names just the role that was written, so a view need not refresh the others.
        QCOMPARE(changed.at(0).at(2).value<QList<int>>(), QList<int>{DualRoledListModel::SecondRole});
        QCOMPARE(model.dataStr(1, "second").toString(), QString("changed"));
        // The number after SecondRole is not a role of this model. The write is refused and, as
        // the next line shows, no signal is sent.
        QVERIFY(!model.setData(model.index(1, 0), "x", DualRoledListModel::SecondRole + 1));
        QCOMPARE(changed.count(), 1);
    }

    void removeRowsRemovesInsideRangesOnly_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("left");
        QTest::newRow("middle two") << 1 << 2 << "ad";
        // Rows 3 and 4 are asked for but row 4 does not exist, so the whole call is refused and
        // row 3 stays.
        QTest::newRow("beyond the end") << 3 << 2 << "abcd";
        QTest::newRow("negative row") << -1 << 1 << "abcd";
        QTest::newRow("negative count") << 1 << -1 << "abcd";
    }

    void removeRowsRemovesInsideRangesOnly()
    {
        QFETCH(int, row);
        QFETCH(int, count);
        QFETCH(QString, left);
        DualRoledListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        FillFour(model);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        // Derived from the expected rows: all four left means that the call must return false and
        // send no signal.
        const bool inside = left != "abcd";
        QCOMPARE(model.removeRows(row, count), inside);
        QString rows;
        for (int r = 0; r < model.rowCount(); ++r)
            rows += model.dataStr(r, "first").toString();
        QCOMPARE(rows, left);
        // Both rows go in one signal, not one for each row.
        QCOMPARE(removed.count(), inside ? 1 : 0);
        if (inside) {
            QCOMPARE(removed.at(0).at(1).toInt(), row);
            // The last row in the signal is inclusive: row 1 and count 2 give 1 + 2 - 1 = 2.
            QCOMPARE(removed.at(0).at(2).toInt(), row + count - 1);
        }
    }

    void derivedRoleNamesAreFoundByName()
    {
        // dataStr belongs to the base model, so this checks that it also finds the role names the
        // derived model adds.
        NetworkListModel model({Path("NETWORK0")});
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.dataStr(0, "ipAddress").toString(), QString("10.0.0.5"));
        QCOMPARE(model.dataStr(0, "port").toInt(), 53000);
        QCOMPARE(model.dataStr(0, "first").toString(), QString("Lights NETWORK0"));
        // The second text is put together from the address, port and transport, and the first is
        // the destination's name.
        QCOMPARE(model.dataStr(0, "second").toString(), QString("10.0.0.5:53000, UDP"));
    }

    void newNetworkIdSkipsTakenIds()
    {
        NetworkListModel model({Path("NETWORK0"), Path("NETWORK3"), Path("NETWORK4")});
        // NETWORK1 and NETWORK2 are free but not used; the answer lies past the taken 3 and 4.
        QCOMPARE(model.NewNetworkId(), QString("NETWORK5"));
        NetworkListModel empty({});
        QCOMPARE(empty.NewNetworkId(), QString("NETWORK0"));
    }

    // A TCP destination read as UDP would be written back as UDP when the list is saved.
    void transportGivesTheMode()
    {
        NetworkListModel model({Path("A", CL::NetworkPath::kTcp), Path("B", CL::NetworkPath::kUdp)});
        // The mode is in small letters, while the text shown in the list has capitals.
        QCOMPARE(model.dataStr(0, "mode").toString(), QString("tcp"));
        QCOMPARE(model.dataStr(0, "second").toString(), QString("10.0.0.5:53000, TCP"));
        QCOMPARE(model.dataStr(1, "mode").toString(), QString("udp"));
    }

    void newItemAndItsEdits()
    {
        NetworkListModel model({});
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.AddNetwork(std::make_shared<NetworkItem>());
        QCOMPARE(model.dataStr(0, "first").toString(), QString("Network Destination"));
        QCOMPARE(model.dataStr(0, "second").toString(), QString("127.0.0.1:8001, UDP"));
        // Adding a destination does not give it an id, so a caller that needs one must set it, for
        // example from NewNetworkId.
        QCOMPARE(model.dataStr(0, "networkId").toString(), QString());
        QCOMPARE(model.dataStr(0, "value").toInt(), 0);

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QVERIFY(model.setData(model.index(0, 0), 9000, NetworkListModel::PortRole));
        // The second text changes with the port, yet the signal names only PortRole. RefreshRow
        // below is the way to report the whole row.
        QCOMPARE(changed.at(0).at(2).value<QList<int>>(), QList<int>{NetworkListModel::PortRole});
        QCOMPARE(model.dataStr(0, "second").toString(), QString("127.0.0.1:9000, UDP"));
        QVERIFY(!model.setData(model.index(1, 0), 9000, NetworkListModel::PortRole));

        model.RefreshRow(0);
        QCOMPARE(changed.count(), 2);
        // In dataChanged an empty role list means that any role may have changed.
        QVERIFY(changed.at(1).at(2).value<QList<int>>().isEmpty());
        // Row 1 does not exist, so the call is ignored and the count stays at 2.
        model.RefreshRow(1);
        QCOMPARE(changed.count(), 2);
    }
};

// The models need no window, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(NetworkListModelTest)
#include "NetworkListModelTest.moc"
