/*
 * Encodes a stereo mix with libvorbis into an Ogg stream and writes each page straight to the
 * file. The encoder class sets up VBR encoding, then must receive the header packets first, then
 * the audio in chunks of up to 1024 frames, and then one call with no frames to end the stream.
 * Each Encode drains every block that is ready into packets and pages. The free function opens the
 * file, makes these calls in that order and rethrows any error with the path in the message.
 */
#include "music_vorbis.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace music {

namespace {

constexpr int STREAM_SERIAL = 0x54656c76; // "Telv"
constexpr float QUALITY = 0.5f;           // about 160 kbit/s for stereo at 44.1 kHz
// Bounds the size of each analysis buffer requested from the encoder.
constexpr size_t CHUNK_FRAMES = 1024;

// The libvorbis encoder and the Ogg stream it feeds, released together.
class Encoder {
  public:
    Encoder(std::ofstream& out, int hertz) : out_(out) {
        vorbis_info_init(&info_);
        // A destructor does not run for a half-built object, so the info set up so far is cleared
        // here before throwing.
        if (vorbis_encode_init_vbr(&info_, 2, hertz, QUALITY) != 0) {
            vorbis_info_clear(&info_);
            throw std::runtime_error("the Vorbis encoder refused the format");
        }
        vorbis_comment_init(&comment_);
        vorbis_comment_add_tag(&comment_, "TITLE", "Telvar");
        vorbis_analysis_init(&dsp_, &info_);
        vorbis_block_init(&dsp_, &block_);
        ogg_stream_init(&stream_, STREAM_SERIAL);
    }
    ~Encoder() {
        ogg_stream_clear(&stream_);
        vorbis_block_clear(&block_);
        vorbis_dsp_clear(&dsp_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    void WriteHeaders() {
        ogg_packet identification, comments, codebooks;
        // The three header packets must come before any audio; flushing forces them onto pages of
        // their own rather than waiting for a page to fill, so the audio starts on a fresh page.
        vorbis_analysis_headerout(&dsp_, &comment_, &identification, &comments, &codebooks);
        ogg_stream_packetin(&stream_, &identification);
        ogg_stream_packetin(&stream_, &comments);
        ogg_stream_packetin(&stream_, &codebooks);
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page) != 0)
            WritePage(page);
    }

    // Hands frames to the encoder; no frames marks the end of the stream.
    void Encode(const float* left, const float* right, size_t frames) {
        if (frames > 0) {
            // The buffer has one array per channel, in the two-channel order set at init: 0 is
            // left, 1 is right.
            float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(frames));
            std::copy(left, left + frames, buffer[0]);
            std::copy(right, right + frames, buffer[1]);
        }
        // A count of zero tells the encoder the stream has ended, so it can emit the last blocks.
        vorbis_analysis_wrote(&dsp_, static_cast<int>(frames));
        Drain();
    }

  private:
    void Drain() {
        // The nullptr hands each analysed block to the bitrate manager, which then releases
        // packets; pages are written as the stream produces them.
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
                ogg_stream_packetin(&stream_, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&stream_, &page) != 0)
                    WritePage(page);
            }
        }
    }

    void WritePage(const ogg_page& page) {
        out_.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out_.write(reinterpret_cast<const char*>(page.body), page.body_len);
    }

    std::ofstream& out_;
    vorbis_info info_;
    vorbis_comment comment_;
    vorbis_dsp_state dsp_;
    vorbis_block block_;
    ogg_stream_state stream_;
};

} // namespace

void WriteOggVorbis(const std::filesystem::path& path, const StereoBus& mix, int hertz) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path.string());
    try {
        Encoder encoder(out, hertz);
        encoder.WriteHeaders();
        // For example, 2500 frames go in as 1024, 1024 and 452.
        for (size_t at = 0; at < mix.frames(); at += CHUNK_FRAMES) {
            const size_t count = std::min(CHUNK_FRAMES, mix.frames() - at);
            encoder.Encode(mix.left().data() + at, mix.right().data() + at, count);
        }
        encoder.Encode(nullptr, nullptr, 0);
    } catch (const std::runtime_error& error) {
        throw std::runtime_error("cannot encode " + path.string() + ": " + error.what());
    }
    // WritePage does not check the stream, so any failed write is caught here by the flush.
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

} // namespace music
