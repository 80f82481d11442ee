/*
 * Encodes interleaved 16-bit samples into an Ogg Vorbis file held in memory. Samples enter the
 * encoder in small runs; Drain takes the blocks that are ready, turns them into packets and the
 * packets into Ogg pages, which collect in bytes. The calls must come in the order WriteHeaders,
 * Write, Finish, as the header packets open the stream and the end mark closes it.
 */
#include "EncodeOggVorbis.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace sfx_catalogue {
namespace {

constexpr float kQuality = 0.4f;
// A fixed number, where a random one is common, keeps it from making the output differ between
// runs.
constexpr int kSerialNumber = 1;
constexpr size_t kBlockFrames = 1024;

// The encoder's state, released in reverse order of setting up.
class Encoder {
public:
    Encoder(uint16_t channels, uint32_t rate)
    {
        vorbis_info_init(&info_);
        if (vorbis_encode_init_vbr(&info_, channels, static_cast<long>(rate), kQuality) != 0) {
            // The destructor does not run when the constructor throws, so info_ is cleared by
            // hand.
            vorbis_info_clear(&info_);
            throw std::runtime_error("the Vorbis encoder refuses " + std::to_string(channels) + " channels at " +
                                     std::to_string(rate) + " Hz");
        }
        vorbis_comment_init(&comment_);
        vorbis_analysis_init(&dsp_, &info_);
        vorbis_block_init(&dsp_, &block_);
        ogg_stream_init(&stream_, kSerialNumber);
    }
    ~Encoder()
    {
        ogg_stream_clear(&stream_);
        vorbis_block_clear(&block_);
        vorbis_dsp_clear(&dsp_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    void WriteHeaders()
    {
        ogg_packet identification, comments, codebooks;
        vorbis_analysis_headerout(&dsp_, &comment_, &identification, &comments, &codebooks);
        ogg_stream_packetin(&stream_, &identification);
        ogg_stream_packetin(&stream_, &comments);
        ogg_stream_packetin(&stream_, &codebooks);
        ogg_page page;
        // Flushing forces out pages that are not full, so the audio starts on a page of its own,
        // as Vorbis requires.
        while (ogg_stream_flush(&stream_, &page) != 0)
            Append(page);
    }

    void Write(const int16_t* samples, size_t frames, uint16_t channels)
    {
        float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(frames));
        // The encoder wants one array per channel, scaled to -1 up to just below 1: in stereo,
        // frame 3 of channel 1 is samples[7], and -32768 becomes -1.0.
        for (size_t i = 0; i < frames; ++i) {
            for (uint16_t c = 0; c < channels; ++c)
                buffer[c][i] = samples[i * channels + c] / 32768.0f;
        }
        vorbis_analysis_wrote(&dsp_, static_cast<int>(frames));
        Drain();
    }

    void Finish()
    {
        // Zero frames tell the encoder that the input has ended.
        vorbis_analysis_wrote(&dsp_, 0);
        Drain();
    }

    std::vector<uint8_t> bytes;

private:
    void Append(const ogg_page& page)
    {
        bytes.insert(bytes.end(), page.header, page.header + page.header_len);
        bytes.insert(bytes.end(), page.body, page.body + page.body_len);
    }

    void Drain()
    {
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) != 0) {
                ogg_stream_packetin(&stream_, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&stream_, &page) != 0)
                    Append(page);
            }
        }
        ogg_page page;
        if (ogg_stream_eos(&stream_)) {
            while (ogg_stream_flush(&stream_, &page) != 0)
                Append(page);
        }
    }

    vorbis_info info_;
    vorbis_comment comment_;
    vorbis_dsp_state dsp_;
    vorbis_block block_;
    ogg_stream_state stream_;
};

} // namespace

std::vector<uint8_t> EncodeOggVorbis(const std::vector<int16_t>& samples, uint16_t channels, uint32_t rate)
{
    if (channels == 0)
        throw std::runtime_error("the Vorbis encoder needs at least one channel");
    Encoder encoder(channels, rate);
    encoder.WriteHeaders();
    // Samples that do not fill a frame are dropped: 7 stereo samples give 3 frames.
    const size_t frames = samples.size() / channels;
    for (size_t at = 0; at < frames; at += kBlockFrames)
        encoder.Write(samples.data() + at * channels, std::min(kBlockFrames, frames - at), channels);
    encoder.Finish();
    // A member of a local object is copied on return unless it is moved explicitly.
    return std::move(encoder.bytes);
}

} // namespace sfx_catalogue
