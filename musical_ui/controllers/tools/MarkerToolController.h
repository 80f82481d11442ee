#pragma once

#include "controllers/tools/EditToolController.h"

#include <QString>

namespace vell::qt {

// The tool window of markers: a named point of the song.
class MarkerToolController : public EditToolController {
    Q_OBJECT

public:
    MarkerToolController(QQmlApplicationEngine* engine, std::shared_ptr<Interface> player,
                         EditController* editController, QObject* parent = nullptr);

    void ConnectQml() override;

signals:
    void markerToolClosing();

public slots:
    // A new marker at the record's bar and beat; an empty record chooses the first bar.
    void onMarkerButtonClicked(TL::BarsBeats record = TL::BarsBeats());
    void onMarkerCreationRequest(QString bar, int beat, QString text);
    void onMarkerChangeRequest(QString bar, int beat, QString text);
    void onMarkerEdit(cmn::VellEvent* event);
    void onMarkerToolClosing();
};

} // namespace vell::qt
