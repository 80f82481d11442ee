/*
 * Checks that ShowManager opens notice windows for repaired or dropped change log edits, guards
 * its single player and lists the songs. Each test copies the demo show, edits its change log
 * where needed, opens a headless player on the copy and hands that player to a ShowManager. The
 * notices open while the manager is constructed or when it switches logs, so a NoticeRecorder must
 * exist before the manager does. It sees the windows through an application-wide event filter,
 * with no help from the manager.
 */
#include "DemoShowCopy.h"

#include "musical_ui/ShowManager.h"

#include "harness/HeadlessInterface.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)

using vell::ShowManager;

namespace {

// A view without a root object gives an empty string.
QString NoticeText(QQuickView* view)
{
    return view->rootObject() ? view->rootObject()->property("text").toString() : QString();
}

// The notice windows in the order they were shown.
class NoticeRecorder : public QObject {
public:
    // A filter on the application object sees the events of the GUI thread's objects, so windows
    // created inside ShowManager are caught too.
    NoticeRecorder() { qApp->installEventFilter(this); }
    ~NoticeRecorder() override { qApp->removeEventFilter(this); }

    // QPointer turns null when its window is deleted, so a view that is gone can be told from one
    // still open.
    QList<QPointer<QQuickView>> views;

    QStringList Texts() const
    {
        QStringList texts;
        for (const auto& view : views)
            texts << (view ? NoticeText(view) : QStringLiteral("<deleted>"));
        return texts;
    }

    // Closing alone does not delete the windows at once; the posted deletions are delivered here
    // so that none is left when the next notices are counted.
    void CloseAll()
    {
        for (const auto& view : views)
            if (view)
                view->close();
        views.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* view = qobject_cast<QQuickView*>(object))
                views << view;
        // False lets the event go on to its window, which would otherwise not be shown properly.
        return false;
    }
};

} // namespace

class ShowManagerTest : public QObject {
    Q_OBJECT

private:
    std::shared_ptr<HeadlessInterface> Open(const DemoShowCopy& show)
    {
        return std::make_shared<HeadlessInterface>(show.Folder().toStdString(), settings_.path().toStdString());
    }

    QTemporaryDir settings_;
    QQmlEngine engine_;

private slots:
    void initTestCase() { engine_.addImportPath(QStringLiteral("qrc:/qt/qml")); }

    void aRepairedVampOpensOneNoticeThatGoesWhenClosed()
    {
        DemoShowCopy show;
        show.EditChangeLog([](QJsonObject& log) {
            // The loop starts at 7680 and ends at 5760, so its ends are the wrong way round and
            // have to be repaired on loading.
            DemoShowCopy::AddEvents(log, "1", {QJsonObject{{"code", "@"}, {"start", 7680}, {"end", 5760},
                                                            {"count", 0}, {"id", "inverted"}}});
        });
        auto player = Open(show);
        NoticeRecorder notices;
        ShowManager holder(player, &engine_);

        QCOMPARE(notices.views.size(), 1);
        const QString text = NoticeText(notices.views.front());
        const QString lead = "We have detected and automatically fixed some unusual change log edits. Please review "
                             "the following changes to ensure that they work as you expect.\n\n";
        QCOMPARE(text, lead + QString::fromStdString(player->GetInvertedLoopEventDescription()));
        // Without this the comparison above would also hold for an empty description.
        QVERIFY(text.size() > lead.size());

        QPointer<QQuickView> view = notices.views.front();
        view->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(view.isNull());
    }

    void reportsOpenInTheOrderOfEachWayOfOpening()
    {
        DemoShowCopy show;
        // The older version first: each edit starts from the demo's own log as it stands.
        show.EditChangeLog(
            [](QJsonObject& log) {
                DemoShowCopy::AddReportedEdits(log);
                // Marks this log as the older one, so the player opens the demo's own log first
                // and 0.9 is left for the switch below.
                log["version"] = "0.9";
            },
            "Demo Show-0.9.logdata");
        show.EditChangeLog(DemoShowCopy::AddReportedEdits);
        auto player = Open(show);
        NoticeRecorder notices;
        ShowManager holder(player, &engine_);
        // Shortens each notice to one word by the way it starts. An unknown text is kept whole, so
        // a failure shows what was opened.
        const auto kinds = [&notices] {
            QStringList kinds;
            for (const QString& text : notices.Texts())
                kinds << (text.startsWith("Song 2 contains an out-of-range tempo edit of 0.3") ? "tempo"
                          : text.startsWith("The following Click edits were modified") ? "clicks"
                          : text.startsWith("We have detected") ? "inverted"
                                                                 : text);
            return kinds;
        };
        QCOMPARE(kinds(), (QStringList{"tempo", "clicks", "inverted"}));

        // Clears the first three notices, so the next comparison sees those of the switch alone.
        notices.CloseAll();
        holder.SetChangelogFilename("Demo Show-0.9.logdata");
        // Switching logs reports clicks before tempo, the reverse of the order on construction.
        QCOMPARE(kinds(), (QStringList{"clicks", "tempo", "inverted"}));
        QCOMPARE(holder.GetLogVersion(), std::string("0.9"));
        QVERIFY(holder.GetEditor() == player->GetChangeLogEditor());
        notices.CloseAll();
    }

    void aSecondPlayerIsRefused()
    {
        DemoShowCopy show;
        auto player = Open(show);
        ShowManager holder(player, &engine_);
        try {
            // Even the player already held is refused, and it stays in place afterwards.
            holder.SetPlayer(player);
            QFAIL("no exception");
        } catch (const std::runtime_error& e) {
            QCOMPARE(e.what(), "You must delete the previous player before instantiating a new one!");
        }
        QVERIFY(holder.GetInterface() == player);
    }

    void shutdownReleasesThePlayerUnlessItFails()
    {
        DemoShowCopy show;
        auto player = Open(show);
        ShowManager failing(player, &engine_);
        // A failed shutdown must keep the player, so that Shutdown() can be called again as below.
        player->GetSteppingPlayer().SetShutdownFails(true);
        failing.Shutdown();
        QVERIFY(failing.GetInterface() == player);

        player->GetSteppingPlayer().SetShutdownFails(false);
        failing.Shutdown();
        QVERIFY(failing.GetInterface() == nullptr);
        // Just the test's own pointer is left, so the manager has dropped all of its shared
        // references.
        QCOMPARE(player.use_count(), 1);
    }

    void songListFollowsTheSongNumbers()
    {
        DemoShowCopy show;
        auto player = Open(show);
        ShowManager holder(player, &engine_);
        // Ordered by number: as text, "10" would come before "2".
        const ShowManager::SongList expected = {{"1", "Overture"}, {"2", "Two Voices"}, {"10", "Finale"}};
        QCOMPARE(holder.GetSongList(), expected);
        QCOMPARE(holder.GetShowFolder(), std::filesystem::path(show.Folder().toStdString()));
    }
};

QTEST_MAIN(ShowManagerTest)
#include "ShowManagerTest.moc"
