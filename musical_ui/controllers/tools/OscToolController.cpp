/*
 * Adds and edits OSC messages that lie at a beat plus a shift in ticks, and offers the player's
 * networks as destinations. The opening slots choose a beat, set the limits of the shift and show
 * the window; the request slots add the shift back to the beat's tick to get the event's position.
 * An edit does the reverse and splits the stored tick into beat and shift. The network list
 * belongs to this object while the window only points at it, so construction and destruction both
 * set that property.
 */
#include "controllers/tools/OscToolController.h"

#include "controllers/bars/BarListModel.h"
#include "controllers/tools/EditToolQml.h"

#include "player_core/Interface.h"
#include "vell_core/Osc.h"

#include <QMetaType>

#include <algorithm>

namespace vell::qt {

// networks_ is built from the base's player_, because the parameter player has already been moved
// into the base by then.
OscToolController::OscToolController(QQmlApplicationEngine* engine, std::shared_ptr<Interface> player,
                                     EditController* editController, QObject* parent)
    : EditToolController(engine, QUrl(edit_tool::osc::kUrl), editController, std::move(player), CL::Osc::kCode, parent,
                         true),
      networks_(std::make_unique<vell::NetworkListModel>(player_->GetNetworks()))
{
    qRegisterMetaType<DualRoledListModel*>("DualRoledListModel*");
    // The cast makes the QVariant hold the base pointer type registered above, not a
    // NetworkListModel pointer.
    SetProperty(edit_tool::kNetworkModel, QVariant::fromValue(static_cast<DualRoledListModel*>(networks_.get())));
}

OscToolController::~OscToolController()
{
    // Runs before networks_ is destroyed, so the window is not left with a pointer to a deleted
    // model.
    SetProperty(edit_tool::kNetworkModel, QVariant::fromValue(static_cast<DualRoledListModel*>(nullptr)));
}

void OscToolController::ConnectQml()
{
    ConnectWindow(edit_tool::osc::kCreate, "onCreationRequest(QString,int,QString,QString,double)",
                  edit_tool::osc::kChange, "onChangeRequest(QString,int,QString,QString,double)",
                  edit_tool::osc::kClosing, "onToolClosing()", false);
}

void OscToolController::UpdateShiftInputs()
{
    SetProperty(edit_tool::kInShift, 0);
    UpdateShiftRange();
}

void OscToolController::onToolButtonClicked(TL::BarsBeats record, UInt32 minStartTick)
{
    if (!qmlObject_)
        return;
    minStartTick_ = minStartTick;
    Choose(record, record, false);
    SetInShiftMin(minStartTick);
    Show();
    // Comes last and puts the shift back to 0, so a new event starts on the beat itself.
    UpdateShiftInputs();
}

void OscToolController::onCreationRequest(QString bar, int beat, QString text, QString networkId, qreal inShift)
{
    // The beat is raised to the bar list's start before the shift is added: with beat 960, start
    // 1000 and shift 20 the event lands on 1020.
    const uint32_t tick = std::max(TickOf(bar, beat), barList_->GetStartTick());
    const auto shifted = static_cast<uint32_t>(tick + inShift);
    AddEvent(CL::Osc(shifted, CL::OscProperties(text.toStdString(), networkId.toStdString()), WindowEventId()));
}

void OscToolController::onChangeRequest(QString bar, int beat, QString text, QString networkId, qreal inShift)
{
    // Here the shift is added first and RaisedToStart gets the sum, cut to whole ticks.
    const uint32_t tick = RaisedToStart(static_cast<uint32_t>(TickOf(bar, beat) + inShift));
    ChangeEdited([&](cmn::VellEvent& edited) {
        ChangeRange(edited, tick, tick);
        EditEventOscPropertyValues(edited, CL::OscProperties(text.toStdString(), networkId.toStdString()));
    });
}

void OscToolController::onToolEdit(cmn::VellEvent* event, UInt32 minStartTick)
{
    if (!qmlObject_ || !event)
        return;
    // Kept, so that the start beat's shift is measured from where the song may start.
    minStartTick_ = minStartTick;
    // The beat is the base of the shift: for an event at 2000 and a record at 1920 the window gets
    // shift 80. UpdateShiftInputs is not called after it, as that would reset the shift to 0.
    const TL::BarsBeats record = player_->GetBarBeatLeftByTick(event->start());
    Choose(record, record, true);
    SetInShiftMin(minStartTick);
    SetProperty(edit_tool::kInShiftMax, player_->GetAvailableShiftAfterBarBeat(record.tick(), true));
    SetProperty(edit_tool::kInShift, static_cast<float>(event->start() - record.tick()));
    const auto* osc = dynamic_cast<const CL::Osc*>(event);
    // An event of another type gives default properties instead of a null access.
    const CL::OscProperties properties = osc ? osc->osc_properties() : CL::OscProperties();
    SetStrValue(properties.Message());
    const QString networkId = QString::fromStdString(properties.NetworkId());
    // Stays -1 when no row has the event's network id; otherwise the loop ends at the first match.
    int networkRow = -1;
    for (int row = 0; row < networks_->rowCount() && networkRow < 0; ++row) {
        if (networks_->dataStr(row, QStringLiteral("networkId")).toString() == networkId)
            networkRow = row;
    }
    SetProperty(edit_tool::kNetworkCurrentIndex, networkRow);
    ShowEdit(*event);
}

void OscToolController::onToolClosing()
{
    emit toolClosing();
}

} // namespace vell::qt
