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

private:
    QTemporaryDir root_;
};
