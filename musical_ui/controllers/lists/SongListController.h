#pragma once

#include "musical_ui/UInt8.h"
#include "qt_base/QmlController.h"

#include <QString>

#include <memory>
#include <string>

class Interface;
class QQuickItem;

namespace vell::qt {

class SongListModel;

// The playlist: one row per song of the show with its attacca state. A click on a row
// loads that song, a click on its state icon advances the state, and the row of the
// loaded song stays highlighted. It never deletes the view item. GUI thread only.
class SongListController : public QmlController {
    Q_OBJECT

public:
    // Reads the songs and their states from player, which must outlive this controller;
    // what the player throws passes to the caller.
    SongListController(QQuickItem* songListView, Interface* player);
    ~SongListController() override;

    // Highlights the song's row; no row for a song not in the list.
    void SelectSong(const std::string& songNumber);
    // Reads every song's state from the player again.
    void RefreshAttacca();
    SongListModel* GetModel() const;

signals:
    void AttaccaStateChanged(std::string songNum, UInt8 state);

public slots:
    // A failed load becomes the error signal, titled "Song Load Failed".
    void ItemClicked_(int index);
    void AttaccaStateChanged_(QString songNumber);

private:
    void ConnectQml();

    std::unique_ptr<SongListModel> model_;
    Interface* player_;
};

} // namespace vell::qt
