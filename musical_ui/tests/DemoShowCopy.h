#pragma once

// A copy of the bundled demo show in a temporary folder, whose change log a test may
// edit; songs "1", "2" and "10".
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <filesystem>
#include <functional>
#include <stdexcept>

class DemoShowCopy {
public:
    static constexpr char kChangeLog[] = "Demo Show-1.0.logdata";

    DemoShowCopy()
    {
        std::filesystem::copy(DEMO_SHOW_FOLDER, Folder().toStdString(), std::filesystem::copy_options::recursive);
    }

    QString Folder() const { return root_.filePath(QStringLiteral("Demo Show")); }
    QString FilePath(const QString& name) const { return QDir(Folder()).filePath(name); }

    // Rewrites a change log of the copy (by default the demo's own) after edit.
    void EditChangeLog(const std::function<void(QJsonObject&)>& edit, const QString& name = kChangeLog) const
    {
        QFile file(FilePath(kChangeLog));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the demo change log");
        QJsonObject log = QJsonDocument::fromJson(file.readAll()).object();
        file.close();
        edit(log);
        QFile out(FilePath(name));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("cannot write a change log");
        out.write(QJsonDocument(log).toJson());
    }

    // Appends events to one song's log.
    static void AddEvents(QJsonObject& log, const QString& song, const QJsonArray& events)
    {
        QJsonArray songs = log[QStringLiteral("songs")].toArray();
        for (auto&& entry : songs) {
            QJsonObject songLog = entry.toObject();
            if (songLog[QStringLiteral("number")].toString() != song)
                continue;
            QJsonArray all = songLog[QStringLiteral("events")].toArray();
            for (const auto& event : events)
                all.append(event);
            songLog[QStringLiteral("events")] = all;
            entry = songLog;
        }
        log[QStringLiteral("songs")] = songs;
    }

    // One edit of each kind the player reports when it opens the change log: an inverted
    // vamp, an empty click range and a tempo scale below the playable range.
    static void AddReportedEdits(QJsonObject& log)
    {
        AddEvents(log, QStringLiteral("2"),
                  QJsonArray{
                      QJsonObject{{"code", "@"}, {"start", 3840}, {"end", 1920}, {"count", 0}, {"id", "inverted"}},
                      QJsonObject{{"code", "L"}, {"start", 1920}, {"end", 1920}, {"value", 8}, {"id", "click"}},
                      QJsonObject{{"code", "D"}, {"start", 1920}, {"end", 3840}, {"scale", 0.3}, {"id", "tempo"}},
                  });
    }

    // One event of each kind of the change log in song "1" (20 bars of 4/4, 1920 ticks
    // a bar, 38400 long), each with an id and clear of the song's own vamp (0-3840) and
    // click (23040-30720); the second caesura belongs to the other product.
    static void AddEditingEvents(QJsonObject& log)
    {
        AddEvents(log, QStringLiteral("1"),
                  QJsonArray{
                      QJsonObject{{"code", "@"}, {"start", 5760}, {"end", 7680}, {"count", 0}, {"id", "fixture.vamp"}},
                      QJsonObject{
                          {"code", "A"}, {"start", 7680}, {"end", 11520}, {"count", 2}, {"id", "fixture.repeat"}},
                      QJsonObject{{"code", "B"}, {"start", 11520}, {"end", 13440}, {"id", "fixture.cut"}},
                      QJsonObject{{"code", "C"},
                                  {"start", 13440},
                                  {"end", 17280},
                                  {"halfSteps", -3},
                                  {"id", "fixture.transpose"}},
                      QJsonObject{
                          {"code", "D"}, {"start", 17280}, {"end", 21120}, {"scale", 0.95}, {"id", "fixture.tempo"}},
                      QJsonObject{{"code", "E"}, {"start", 9600}, {"text", "Fixture Marker"}, {"id", "fixture.marker"}},
                      QJsonObject{{"code", "L"}, {"start", 32640}, {"end", 34560}, {"value", 8}, {"id", "fixture.click"}},
                      QJsonObject{{"code", "M"}, {"start", 34560}, {"end", 36480}, {"id", "fixture.skip"}},
                      QJsonObject{
                          {"code", "N"}, {"start", 15360}, {"versionTarget", 1}, {"id", "fixture.caesura"}},
                      QJsonObject{
                          {"code", "N"}, {"start", 19200}, {"versionTarget", 2}, {"id", "fixture.caesura-other"}},
                      QJsonObject{{"code", "S"},
                                  {"start", 9600},
                                  {"message", "/cue/3/go"},
                                  {"network", "lx"},
                                  {"id", "fixture.osc"}},
                  });
    }

private:
    QTemporaryDir root_;
};
