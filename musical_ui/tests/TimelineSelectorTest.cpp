// The two classes meant to serve the bar range selector: their slots and signal by
// name, what the end-bar slot prints, and that the start-bar slot stays inside its list.
#include "controllers/timeline/TimelineModel.h"
#include "controllers/editing/TimelineStartEndSelectorController.h"

#include <QSignalSpy>
#include <QTest>

#include <iostream>
#include <sstream>
#include <string>

namespace {

// Everything written to standard output while it lives.
class CapturedStdout {
public:
    // Members are initialised in declaration order, so text_ must stay declared before old_: its
    // buffer has to exist when it is installed. The call hands back the buffer it replaces.
    CapturedStdout() : old_(std::cout.rdbuf(text_.rdbuf())) {}
    // Runs before text_ is destroyed, so std::cout is never left with a dead buffer. Nested
    // captures must end in reverse order.
    ~CapturedStdout() { std::cout.rdbuf(old_); }
    CapturedStdout(const CapturedStdout&) = delete;
    CapturedStdout& operator=(const CapturedStdout&) = delete;

    std::string Text() const { return text_.str(); }

private:
    std::ostringstream text_;
    std::streambuf* old_;
};

} // namespace

class TimelineSelectorTest : public QObject {
    Q_OBJECT

private slots:
    void theSlotsAndTheSignalAreThere()
    {
        const QMetaObject& controller = vell::qt::TimelineStartEndSelectorController::staticMetaObject;
        // The index is -1 unless name and parameter type both match and the method is declared as
        // a slot.
        QVERIFY(controller.indexOfSlot("OnChangeStartBar_(int)") >= 0);
        QVERIFY(controller.indexOfSlot("OnChangeEndBar_(int)") >= 0);

        vell::qt::TimelineModel model;
        QVERIFY(model.metaObject()->indexOfSignal("SelectionBoundsChanged()") >= 0);
        // The string form looks the signal up at run time, as a connection by name does.
        QSignalSpy spy(&model, SIGNAL(SelectionBoundsChanged()));
        emit model.SelectionBoundsChanged();
        QCOMPARE(spy.count(), 1);
    }

    void theEndBarIsPrinted_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("printed");
        QTest::newRow("inside") << 3 << "index: 3\n";
        // Lies outside the four-entry list, so this slot must print its argument whatever the
        // range.
        QTest::newRow("any number") << -7 << "index: -7\n";
    }
    void theEndBarIsPrinted()
    {
        QFETCH(int, index);
        QFETCH(QString, printed);
        vell::qt::TimelineStartEndSelectorController controller({"1", "2", "3", "4"});
        // Starts after the controller is built, so only the slot's output is compared.
        CapturedStdout out;
        // Controller and test share a thread, so the slot has run by the time this returns. It
        // returns false when no method fits the name and argument.
        QVERIFY(QMetaObject::invokeMethod(&controller, "OnChangeEndBar_", Q_ARG(int, index)));
        QCOMPARE(QString::fromStdString(out.Text()), printed);
    }

    // Reading past the three bar texts read foreign memory before.
    void theStartBarStaysInsideTheList_data()
    {
        // Three texts make 0 to 2 the valid rows; -1 and 3 are the nearest indices outside them.
        QTest::addColumn<int>("index");
        QTest::newRow("no current row") << -1;
        QTest::newRow("first") << 0;
        QTest::newRow("last") << 2;
        QTest::newRow("one past the end") << 3;
        QTest::newRow("far past the end") << 99;
    }
    void theStartBarStaysInsideTheList()
    {
        QFETCH(int, index);
        vell::qt::TimelineStartEndSelectorController controller({"1", "2", "3a"});
        CapturedStdout out;
        QVERIFY(QMetaObject::invokeMethod(&controller, "OnChangeStartBar_", Q_ARG(int, index)));
        // Nothing may be printed for valid rows either. A null QString equals an empty one.
        QCOMPARE(QString::fromStdString(out.Text()), QString());
    }
};

// Neither class under test is a visual item, so no GUI application is created.
QTEST_GUILESS_MAIN(TimelineSelectorTest)
#include "TimelineSelectorTest.moc"
