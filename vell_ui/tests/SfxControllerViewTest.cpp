// The list of playing effects as the operator sees it over the controller: a user
// file's row shows its length from its first play on, and a click in the middle of
// the row, carried out by the host, makes the player play on from half-way.
#include "Signals.h"
#include "StopEveryRun.h"
#include "WaitFor.h"
#include "WriteWav.h"

#include "sfx/CustomAudioParameters.h"
#include "sfx/SfxPlayerControllerImpl.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)

namespace {

using vell::sfx::ActiveAudioListModel;

// The list's rows are visual children only: the view owns them, not the list.
QQuickItem* FindItem(QQuickItem* root, const QString& name)
{
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = FindItem(child, name))
            return found;
    }
    return nullptr;
}

TEST(SfxControllerView, AUserFilesFirstPlayShowsItsLengthAndSeeks)
{
    setenv("TESSALY_SFX_DATA", SFX_DATA_FOLDER, 1);
    std::unique_ptr<vell::audio::SfxRepository> none;
    auto& controller = vell::audio::SfxPlayerControllerImpl::instance(none);
    auto model = controller.getActiveAudioList();
    const auto folder = std::filesystem::path(VELL_TEST_ARTIFACTS_DIR) / "sfx-view";
    std::filesystem::create_directories(folder);
    // Long enough that the row stays while it is clicked, and that the player, which reads
    // ahead of what is heard, is still far before half-way when the click comes.
    const std::string tone = (folder / "thirty-seconds.wav").string();
    sfx_catalogue::WriteWav(tone, sfx_catalogue::Sine(30 * 44100, 2, 44100, 440, 8000, 100), 2, 44100);

    // The list as a host places it.
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow window;
    window.resize(300, 60);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport com.marrowlane.vell_ui\nActiveAudioList { width: 300; height: 60 }\n",
                      QUrl(QStringLiteral("file:///host/ActiveAudioHost.qml")));
    std::unique_ptr<QQuickItem> list(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(list) << component.errorString().toStdString();
    list->setParentItem(window.contentItem());
    list->setProperty("model", QVariant::fromValue<QObject*>(model.get()));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy positions(list.get(), SIGNAL(setPosition(int, double)));

    controller.play(vell::audio::CustomAudioParameters::builder()
                        .name("thirty seconds")
                        .file(QString::fromStdString(tone))
                        .volume(0.5)
                        .build());
    ASSERT_EQ(model->rowCount(), 1);
    const QModelIndex row = model->index(0);
    const quint64 id = model->data(row, ActiveAudioListModel::IdRole).toULongLong();
    ASSERT_TRUE(sfx_test::WaitFor([&] { return model->data(row, ActiveAudioListModel::DurationRole).toDouble() > 0; }));
    EXPECT_TRUE(model->isPlaying(id));
    EXPECT_NEAR(model->data(row, ActiveAudioListModel::DurationRole).toDouble(), 30.0, 0.05);
    // The progress the player reports, as the row shows it.
    std::vector<double> reports;
    QObject::connect(model.get(), &QAbstractItemModel::dataChanged, model.get(),
                     [&](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                         if (roles.contains(ActiveAudioListModel::ProgressRole))
                             reports.push_back(model->data(row, ActiveAudioListModel::ProgressRole).toDouble());
                     });
    ASSERT_TRUE(sfx_test::WaitFor([&] { return !reports.empty(); }));

    QQuickItem* middle = nullptr;
    ASSERT_TRUE(sfx_test::WaitFor([&] { return (middle = FindItem(list.get(), "middleArea")) && middle->width() > 0; }));
    // A whole, even width: the click lands on its exact half.
    ASSERT_EQ(std::fmod(middle->width(), 2.0), 0.0);
    const QPointF centre = middle->mapToScene(QPointF(middle->width() / 2, middle->height() / 2));
    // The player is well before half-way, so that its reports tell a seek apart.
    ASSERT_LT(reports.back(), 0.4);
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
    ASSERT_EQ(positions.size(), 1);
    EXPECT_EQ(positions.at(0).at(0).toULongLong(), id);
    EXPECT_EQ(positions.at(0).at(1).toDouble(), 0.5);

    // The host carries the request out: the player reports from half-way on. One report
    // read before the seek may still be on its way.
    QCoreApplication::processEvents();
    const size_t before = reports.size();
    controller.SetPosition(positions.at(0).at(0).toULongLong(), positions.at(0).at(1).toDouble());
    ASSERT_TRUE(sfx_test::WaitFor([&] { return reports.size() >= before + 2 || (reports.size() > before && reports.back() >= 0.5); }));
    const double afterSeek = std::max(reports[before], reports.size() > before + 1 ? reports[before + 1] : 0.0);
    EXPECT_GE(afterSeek, 0.5);
    EXPECT_LT(afterSeek, 0.75);

    sfx_test::StopEveryRun(controller);
    list.reset();
}

} // namespace
