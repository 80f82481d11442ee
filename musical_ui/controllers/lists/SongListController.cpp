/*
 * Joins the player's song list to a QML list view. The constructor copies the number, name and
 * attacca state of the songs into a SongListModel and hands that to the view. Clicks come back
 * through two slots: one loads a song in the player, the other advances a state in the model and
 * signals the result. SelectSong and RefreshAttacca carry changes the other way, from the player's
 * side to the view.
 */
#include "controllers/lists/SongListController.h"

#include "qt_base/ConnectBySignature.h"
#include "controllers/lists/SongListModel.h"
#include "controllers/lists/SongListQml.h"

#include "player_core/Interface.h"

#include <QQuickItem>
#include <QVariant>

#include <exception>
#include <iostream>
#include <vector>

namespace vell::qt {

namespace view = song_list_view;

SongListController::SongListController(QQuickItem* songListView, Interface* player)
    : QmlController(songListView, nullptr), player_(player)
{
    qRegisterMetaType<UInt8>("UInt8");
    qRegisterMetaType<std::string>("std::string");
    qRegisterMetaType<SongListModel*>("vell::qt::SongListModel*");

    std::vector<SongListItem> rows;
    for (const auto& [number, name] : player_->GetSongNamesBySongNumber())
        rows.push_back(SongListItem{number, name, player_->GetAttacca(number)});
    model_ = std::make_unique<SongListModel>(rows);
    if (qmlObject_)
        qmlObject_->setProperty(view::kModel, QVariant::fromValue(model_.get()));
    ConnectQml();
}

// The view may still refer to the model until it goes: it is told first.
SongListController::~SongListController()
{
    if (qmlObject_)
        qmlObject_->setProperty(view::kModel, QVariant());
}

void SongListController::ConnectQml()
{
    if (!qmlObject_)
        return;
    ConnectBySignature(qmlObject_, view::kItemClicked, this, "ItemClicked_(int)");
    ConnectBySignature(qmlObject_, view::kAttaccaStateChanged, this, "AttaccaStateChanged_(QString)");
}

void SongListController::SelectSong(const std::string& songNumber)
{
    if (!qmlObject_)
        return;
    const QVariant row(model_->IndexOfSong(songNumber));
    if (row != qmlObject_->property(view::kCurrentIndex)) {
        qmlObject_->setProperty(view::kCurrentIndex, row);
        std::cout << "Setting to New Index!" << std::endl;
    } else {
        std::cout << "Already at loaded song index" << std::endl;
    }
}

void SongListController::RefreshAttacca()
{
    // The states carry no song numbers: SetAttaccaStates matches them by position, so this walk
    // must follow the same player list as the constructor's.
    std::vector<uint8_t> states;
    for (const auto& entry : player_->GetSongNamesBySongNumber())
        states.push_back(player_->GetAttacca(entry.first));
    model_->SetAttaccaStates(states);
}

SongListModel* SongListController::GetModel() const
{
    return model_.get();
}

void SongListController::ItemClicked_(int index)
{
    std::cout << "Index Changed: " << index << std::endl;
    // An index such as -1, or one past the last row, ends here before the player is asked.
    if (!model_->HasRow(index))
        return;
    try {
        const std::string songNumber = model_->SongNumberAt(index);
        // A click on the song already loaded does not load it again.
        if (songNumber != player_->GetCurrentSongNumber())
            player_->LoadSong(songNumber);
    } catch (const std::exception& e) {
        emit error(e.what(), "Song Load Failed");
    }
}

// A song the list does not have changes no state: nothing is signalled for it.
void SongListController::AttaccaStateChanged_(QString songNumber)
{
    const std::string number = songNumber.toStdString();
    // With three songs an unknown number gives IndexOfSong 3, which HasRow refuses; CycleAttacca
    // is still called, for its message on standard error.
    if (!model_->HasRow(model_->IndexOfSong(number))) {
        model_->CycleAttacca(number);
        return;
    }
    emit AttaccaStateChanged(number, model_->CycleAttacca(number));
}

} // namespace vell::qt
