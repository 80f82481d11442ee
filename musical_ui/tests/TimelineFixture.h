#pragma once

// The timeline strip as the main window holds it: the real TimeLineEditPanel in a shown
// window, with the timeline controller over a player of a show copy, its show manager and
// edit model.
#include "musical_ui/ShowManager.h"
#include "controllers/editing/EditModel.h"
#include "controllers/timeline/TimeLineQml.h"
#include "controllers/timeline/TimelineController.h"

#include "player_core/Interface.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>
#include <stdexcept>

class TimelineFixture {
public:
    static constexpr char kPanelUrl[] = "qrc:/qt/qml/com/marrowlane/musical_ui/qml/TimeLineEditPanel.qml";

    TimelineFixture()
    {
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine_, QUrl(QLatin1String(kPanelUrl)));
        panel_ = qobject_cast<QQuickItem*>(component.create());
        if (!panel_)
            throw std::runtime_error(component.errorString().toStdString());
        window_.resize(1200, 220);
        panel_->setParentItem(window_.contentItem());
        panel_->setWidth(1200);
        window_.show();
        if (!QTest::qWaitForWindowExposed(&window_))
            throw std::runtime_error("the timeline's window was not shown");
    }
    // The controller and its items go before the strip, the strip before its engine.
    ~TimelineFixture()
    {
        controller_.reset();
        model_.reset();
        if (manager_)
            manager_->Shutdown();
        manager_.reset();
        player_.reset();
        delete panel_;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The controller as the main window makes it, over the player's current song.
    vell::qt::TimelineController& Open(std::shared_ptr<Interface> player, bool audioFadeEnabled = false)
    {
        player_ = std::move(player);
        manager_ = std::make_shared<vell::ShowManager>(player_, &engine_);
        model_ = std::make_shared<vell::qt::EditModel>(manager_, false);
        controller_ = std::make_unique<vell::qt::TimelineController>(Timeline(), &engine_, player_, manager_, model_,
                                                                     audioFadeEnabled, false);
        return *controller_;
    }
    // Loads the song into the player and the strip, as the song-loaded event does.
    void LoadSong(const std::string& number)
    {
        player_->LoadSong(number);
        controller_->LoadSong(number);
    }

    QQuickWindow& Window() { return window_; }
    QQmlApplicationEngine& Engine() { return engine_; }
    QQuickItem* Timeline() const { return panel_->property("timelineControl").value<QQuickItem*>(); }
    QQuickItem* Find(const char* name) const { return Timeline()->findChild<QQuickItem*>(QLatin1String(name)); }
    QVariant Property(const char* name) const { return Timeline()->property(name); }
    vell::qt::TimelineController& Controller() { return *controller_; }
    void DeleteController() { controller_.reset(); }
    vell::qt::EditModel& Model() { return *model_; }
    Interface& Player() { return *player_; }
    std::shared_ptr<vell::ShowManager> Manager() { return manager_; }
    std::shared_ptr<vell::qt::EditModel> SharedModel() { return model_; }
    std::shared_ptr<Interface> SharedPlayer() { return player_; }

    // The window point of a pixel of the strip's content; by default below the rows, where
    // no item takes the mouse.
    QPoint ContentPoint(qreal x, qreal y = 190) const
    {
        return Find(vell::qt::time_line::kContent)->mapToScene(QPointF(x, y)).toPoint();
    }

private:
    QQmlApplicationEngine engine_;
    QQuickWindow window_;
    QQuickItem* panel_ = nullptr;
    std::shared_ptr<Interface> player_;
    std::shared_ptr<vell::ShowManager> manager_;
    std::shared_ptr<vell::qt::EditModel> model_;
    std::unique_ptr<vell::qt::TimelineController> controller_;
};
