#pragma once

#include "sfx/SfxAudioFilterInterface.h"
#include "sfx/SfxDto.h"
#include "sfx/SfxFileInterface.h"

#include <QIODevice>

#include <memory>
#include <mutex>
#include <vector>

namespace vell::audio {

// The device a playing effect's sink pulls from: the decoded file's PCM, served
// from memory as often as the request repeats it (-1: without end), each chunk
// passed through the request's reverb and pan. Reads happen on the sink's thread
// while seeks come from the player's; the cursor and the passes are kept under a
// lock.
class SfxAudioStream : public QIODevice {
    Q_OBJECT
public:
    // Without a file the stream makes and owns a shipped effect file for the
    // request's effect path, and takes whatever data it has when opened.
    SfxAudioStream(std::shared_ptr<sfx::SfxDto> request, const SfxFileInterface* file, QObject* parent = nullptr);
    ~SfxAudioStream() override;

    // Read-only only; takes the file's data as it is now.
    bool open(OpenMode mode) override;
    qint64 bytesAvailable() const override;
    bool canReadLine() const override { return false; }
    void close() override;
    // Back to the start of the first pass, with the request's repeats as they are now.
    void resetStream();
    // Seconds over all passes; 0 when it repeats without end.
    double duration() const;
    // 0 to 1 over all passes; 0 when it repeats without end.
    double progress() const;

public slots:
    // Jumps to the whole frame at that fraction of the current pass.
    void setPosition(double position);

signals:
    void progressChanged(double progress);

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;
    void advanceStream(quint64 count);

private:
    double progressLocked_() const;
    void filter_(char* data, qint64 size);

    int remainingRepeats_;
    int repeats_;
    const char* cursor_ = nullptr;
    const char* begin_ = nullptr;
    const char* end_ = nullptr;
    bool opened_ = false;
    std::vector<std::unique_ptr<SfxAudioFilterInterface>> filters_;
    std::shared_ptr<sfx::SfxDto> request_;
    std::unique_ptr<SfxFileInterface> ownedFile_;
    const SfxFileInterface* file_;
    mutable std::recursive_mutex lock_;
    int frameSize_;
};

} // namespace vell::audio
