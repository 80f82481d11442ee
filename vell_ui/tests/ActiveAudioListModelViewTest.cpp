/*
 * Drives the real ActiveAudioList QML item through mouse clicks and checks what its model and the
 * list itself emit. Each test gets a fresh model, window, engine and list from init, adds one row
 * with addTrack, and only then sets up its signal spies, so the insertion is not counted. A click
 * goes to the window at the scene position of a named child, which makes the event pass through Qt
 * Quick's own delivery to the row. The order of teardown in cleanup matters because these objects
 * refer to one another.
 */
#include "sfx/ActiveAudioListModel.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)

namespace {

constexpr quint64 kTrackId = 7;

// The list's rows are visual children only: the view owns them, not the list.
QQuickItem* FindItem(QQuickItem* root, const QString& name)
{
    // Depth first: a match among the descendants of an early child is returned before a later
    // sibling is looked at. Null means no item of that name exists yet.
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = FindItem(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

// The active audio list as a host shows it: over the library's own list of playing
// effects, one row per test, clicked through the window.
class ActiveAudioListModelViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(musical_ui_images); }

    void init()
    {
        model_ = std::make_unique<vell::sfx::ActiveAudioListModel>();
        window_ = std::make_unique<QQuickWindow>();
        window_->resize(300, 60);
        engine_ = std::make_unique<QQmlEngine>();
        // Qt 6.4 does not search the resources' QML folder by itself.
        engine_->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(engine_.get());
        component.setData("import QtQuick\nimport com.marrowlane.vell_ui\nActiveAudioList { width: 300; height: 60 }\n",
                          QUrl(QStringLiteral("file:///host/ActiveAudioHost.qml")));
        // create() hands the object to the caller, so list_ owns it; setParentItem below only
        // places it in the window's scene. A failed load leaves list_ null, and the error string
        // says why.
        list_.reset(qobject_cast<QQuickItem*>(component.create()));
        QVERIFY2(list_, qPrintable(component.errorString()));
        list_->setParentItem(window_->contentItem());
        list_->setProperty("model", QVariant::fromValue<QObject*>(model_.get()));
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void cleanup()
    {
        order_.clear();
        // The list goes first, while the engine that runs its bindings and the model it shows
        // still exist. The model goes last, once nothing is left that reads it.
        list_.reset();
        engine_.reset();
        window_.reset();
        model_.reset();
    }

    void aClickOnAPlayingRowAsksTheModelToStopIt()
    {
        QVERIFY(addTrack(true));
        QSignalSpy stops(model_.get(), &vell::sfx::ActiveAudioListModel::stopTrack);
        QSignalSpy plays(model_.get(), &vell::sfx::ActiveAudioListModel::playTrack);
        click("playArea");
        QCOMPARE(stops.size(), 1);
        QCOMPARE(stops.at(0).at(0).toULongLong(), kTrackId);
        QCOMPARE(stops.at(0).at(1).toBool(), false);
        QCOMPARE(plays.size(), 0);

        // The row only asks; its symbol follows the model.
        QQuickItem* button = rowItem("playButton");
        QCOMPARE(button->property("playing").toBool(), true);
        model_->setData(kTrackId, false, vell::sfx::ActiveAudioListModel::IsPlayingRole);
        QCOMPARE(button->property("playing").toBool(), false);
    }

    void aClickOnAnIdleRowAsksTheModelToPlayIt()
    {
        QVERIFY(addTrack(false));
        QSignalSpy stops(model_.get(), &vell::sfx::ActiveAudioListModel::stopTrack);
        QSignalSpy plays(model_.get(), &vell::sfx::ActiveAudioListModel::playTrack);
        click("playArea");
        QCOMPARE(plays.size(), 1);
        QCOMPARE(plays.at(0).at(0).toULongLong(), kTrackId);
        QCOMPARE(stops.size(), 0);
    }

    // Clicks a quarter of the way along middleArea and expects 0.25 both in the model and in the
    // signal. order_ is needed because the two signals come from different senders, so neither spy
    // can tell which came first.
    void aSeekClickWritesTheProgressRoleThenAsksForThePosition()
    {
        QVERIFY(addTrack(true));
        QSignalSpy changes(model_.get(), &QAbstractItemModel::dataChanged);
        // setPosition is declared in QML, so there is no C++ member to point to and the signature
        // has to be given as a string.
        QSignalSpy positions(list_.get(), SIGNAL(setPosition(int, double)));
        connect(model_.get(), &QAbstractItemModel::dataChanged, this, [this] { order_ << "dataChanged"; });
        connect(list_.get(), SIGNAL(setPosition(int, double)), this, SLOT(recordPosition()));

        QQuickItem* middle = rowItem("middleArea");
        const QPointF quarter = middle->mapToScene(QPointF(middle->width() / 4, middle->height() / 2));
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, quarter.toPoint());

        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.at(0).at(2).value<QList<int>>(), QList<int>{vell::sfx::ActiveAudioListModel::ProgressRole});
        QCOMPARE(model_->progress(kTrackId), 0.25);
        QCOMPARE(positions.size(), 1);
        QCOMPARE(positions.at(0).at(0).toInt(), static_cast<int>(kTrackId));
        QCOMPARE(positions.at(0).at(1).toDouble(), 0.25);
        QCOMPARE(order_, QStringList({"dataChanged", "setPosition"}));
    }

    void aPinClickMakesTheModelReportThePin()
    {
        QVERIFY(addTrack(true));
        QSignalSpy pins(model_.get(), &vell::sfx::ActiveAudioListModel::isPinnedChanged);
        click("pinMouseArea");
        QCOMPARE(pins.size(), 1);
        QCOMPARE(pins.at(0).at(0).toULongLong(), kTrackId);
        QCOMPARE(pins.at(0).at(1).toBool(), true);
        QCOMPARE(model_->data(model_->index(0), vell::sfx::ActiveAudioListModel::IsPinnedRole).toBool(), true);
    }

public slots:
    // Kept out of the private slots because QtTest would run it there as a test.
    void recordPosition() { order_ << "setPosition"; }

private:
    // Rows are created some time after the model changes, so this spins the event loop until the
    // row exists and has been laid out; a click on an item of zero width would miss. Returns false
    // after the default timeout.
    bool addTrack(bool playing)
    {
        model_->addOrPlayTrack(kTrackId, QStringLiteral("Rain"), QStringLiteral("sfx.2"), 1.0, 10.0, 0.0, playing, false);
        return QTest::qWaitFor([this] { return rowItem("playArea") && rowItem("middleArea")->width() > 0; });
    }

    QQuickItem* rowItem(const char* name) const
    {
        return FindItem(list_.get(), QLatin1String(name));
    }

    void click(const char* name)
    {
        QQuickItem* item = rowItem(name);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window_.get(), Qt::LeftButton, {}, centre.toPoint());
    }

    std::unique_ptr<vell::sfx::ActiveAudioListModel> model_;
    std::unique_ptr<QQuickWindow> window_;
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QQuickItem> list_;
    QStringList order_;
};

QTEST_MAIN(ActiveAudioListModelViewTest)
#include "ActiveAudioListModelViewTest.moc"
