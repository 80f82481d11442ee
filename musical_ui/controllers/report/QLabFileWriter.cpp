/*
 * Builds a JSON description of the OSC messages that another program can send to the player, and
 * writes it to a stream. Write() asks the player for its songs and passes the first one's number
 * to Conditions(), which nests one tree of message templates under each message kind. Parameter
 * entries become JSON through ToJson(), and Condition() joins them to a predicate and a template.
 * The names in braces in a template must match parameter keys declared at the root, in the same
 * condition or in one around it.
 */
#include "controllers/report/QLabFileWriter.h"

#include "player_core/Interface.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

namespace vell {
namespace {

constexpr int kStringWidth = 125;
// What the patch offers; the listen port itself stays editable in the other program.
constexpr int kPatchPort = 55036;

using Values = std::vector<std::pair<const char*, const char*>>;

// Filled by position in the lists below, so the order of the fields matters: in "true, false,
// {...}" the flags are hidden, then fadeable, and the menu's values come last.
struct Parameter {
    const char* key;
    const char* displayName;
    const char* type;
    QString defaultValue;
    bool hidden = false;
    bool fadeable = false;
    Values values = {};
};

QJsonObject ToJson(const Parameter& parameter)
{
    QJsonObject object{{"key", parameter.key},
                       {"type", parameter.type},
                       {"hidden", parameter.hidden},
                       {"defaultValue", parameter.defaultValue},
                       {"fadeable", parameter.fadeable}};
    // An empty display name leaves the key out, as for the prefix; the pointer itself must not be
    // null.
    if (*parameter.displayName)
        object.insert("displayName", parameter.displayName);
    // Made a QString to compare the text: two char pointers would compare as addresses.
    if (QString(parameter.type) == "string")
        object.insert("width", kStringWidth);
    if (!parameter.values.empty()) {
        // Each choice is an object of its own, such as {"Fade Out": "fadeout"}, in an array: a
        // single QJsonObject would sort the labels and lose the menu's order.
        QJsonArray values;
        for (const auto& [label, value] : parameter.values)
            values.append(QJsonObject{{label, value}});
        object.insert("values", values);
    }
    return object;
}

// Empty lists leave their keys out, so a condition without parameters or nested conditions holds
// only its predicate and template.
QJsonObject Condition(const char* predicate, const char* pattern, std::initializer_list<Parameter> parameters,
                      std::initializer_list<QJsonObject> conditions = {})
{
    QJsonObject object{{"predicate", predicate}, {"template", pattern}};
    if (parameters.size() > 0) {
        QJsonArray array;
        for (const Parameter& parameter : parameters)
            array.append(ToJson(parameter));
        object.insert("parameters", array);
    }
    if (conditions.size() > 0) {
        QJsonArray array;
        for (const QJsonObject& condition : conditions)
            array.append(condition);
        object.insert("conditions", array);
    }
    return object;
}

QJsonArray Conditions(const QString& firstSong)
{
    const char* volume = "Target Volume (dB)";
    const char* fadeTime = "Fade Time (sec)";
    // Each action has a nested condition with its own template and inputs: with the default
    // values, fadeto reads "/vell/fadeto -6.0 1.0".
    const QJsonObject song = Condition(
        "message == 'song'", "{prefix}/{action}",
        {{"action", "Action", "menu", "play", false, false,
          {{"Play", "play"}, {"Fade Out", "fadeout"}, {"Fade To", "fadeto"}, {"Volume", "volume"}}}},
        {Condition("action == 'play'", "{prefix}/song/{songnumber}/{action}",
                   {{"songnumber", "Song Number", "string", firstSong}}),
         Condition("action == 'fadeout'", "{prefix}/{action} {timevalue}",
                   {{"timevalue", fadeTime, "string", "3.0"}}),
         Condition("action == 'fadeto'", "{prefix}/{action} {dbvalue} {timevalue}",
                   {{"dbvalue", volume, "scalar", "-6.0"}, {"timevalue", fadeTime, "scalar", "1.0"}}),
         Condition("action == 'volume'", "{prefix}/volume {dbvalue}",
                   {{"dbvalue", volume, "scalar", "-6.0", false, true}})});
    // The action is hidden and has one value, so event 7 reads "/vell/event/7/go".
    const QJsonObject event =
        Condition("message == 'event'", "{prefix}/{message}/{eventid}/{eventaction}",
                  {{"eventid", "Target Event ID", "string", ""},
                   {"eventaction", "Action", "menu", "go", true, false, {{"Go", "go"}}}});
    // Play and stop need no more than the outer template, as in "/vell/sfx/7/stop"; only fadeto
    // adds a level and a time.
    const QJsonObject sfx = Condition(
        "message == 'sfx'", "{prefix}/{message}/{sfxid}/{sfxaction}",
        {{"sfxid", "Target Sfx ID", "string", ""},
         {"sfxaction", "Action", "menu", "play", false, false,
          {{"Play/Fade In", "play"}, {"Stop/Fade Out", "stop"}, {"Fade To", "fadeto"}}}},
        {Condition("sfxaction == 'fadeto'", "{prefix}/{message}/{sfxid}/fadeto {dbvalue} {timevalue}",
                   {{"dbvalue", volume, "scalar", "-6.0"}, {"timevalue", fadeTime, "scalar", "1.0"}})});
    const QJsonObject general = Condition(
        "message == 'general'", "{prefix}/{action}",
        {{"action", "Action", "menu", "advance", false, false,
          {{"Advance", "advance"}, {"Pause", "pause"}, {"Stop", "stop"}, {"Custom", "customcmd"}}}},
        {Condition("action == 'pause'", "{prefix}/{action}", {}),
         Condition("action == 'customcmd'", "{prefix}/{custommsg}",
                   {{"custommsg", "Custom Command", "string", ""}})});
    // The predicates of these four test the values of the message menu in Write(): a kind added or
    // renamed there must be changed here too.
    return QJsonArray{song, event, sfx, general};
}

} // namespace

QLabFileWriter::QLabFileWriter(std::shared_ptr<Interface> player) : player_(std::move(player)) {}

std::string QLabFileWriter::FileName()
{
    return std::string("qlab_network_patch_definition") + ".qlabnetwork";
}

void QLabFileWriter::Write(std::ostream& out) const
{
    // A null player is accepted by the constructor and reported only here, before anything reaches
    // the stream.
    if (!player_)
        throw std::runtime_error("QLab File Writer has no data to write.");
    const Interface::SongNames songs = player_->GetSongNamesBySongNumber();
    // Without songs the song number's default stays empty, as begin() must not be read then.
    const QString firstSong = songs.empty() ? QString() : QString::fromStdString(songs.begin()->first);

    const QJsonArray parameters{
        ToJson({"prefix", "", "string", "/vell", true}),
        ToJson({"message", "Message", "menu", "song", false, false,
                {{"Song", "song"}, {"Event", "event"}, {"SFX", "sfx"}, {"General", "general"}}})};
    // The identifier ends in the whole file name with its extension, so changing FileName()
    // changes the identifier too.
    const QJsonObject root{
        {"identifier", QString::fromStdString("com.marrowlane." + FileName())},
        {"displayName", "VELL Software"},
        {"api", 1},
        {"messageType", "OSC"},
        {"network", QJsonArray{QJsonObject{{"transport", "UDP"}, {"defaultPort", kPatchPort}, {"canEditPort", true}}}},
        {"parameters", parameters},
        {"conditions", Conditions(firstSong)}};
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);
    out.write(bytes.constData(), bytes.size());
}

} // namespace vell
