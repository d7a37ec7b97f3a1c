#pragma once

#include <QString>
#include <memory>

#include "platform/ffmpeglibs.h"

// Opening a movie file through FFmpeg, shared by the picture and sound
// readers. Only an existing regular local file at an absolute path opens,
// through the file protocol alone and only by the QuickTime/MP4 and DV
// demuxers, so a path naming a playlist, a concat list or a device opens
// nothing else. The libraries load with the first file; without them no
// file opens.
namespace ffmpegfile {

struct FormatCloser {
    void operator()(AVFormatContext *context) const
    {
        ffmpeglibs::get()->avformat_close_input(&context);
    }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
struct CodecFreer {
    void operator()(AVCodecContext *context) const
    {
        ffmpeglibs::get()->avcodec_free_context(&context);
    }
};
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFreer>;
struct FrameFreer {
    void operator()(AVFrame *frame) const { ffmpeglibs::get()->av_frame_free(&frame); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
struct PacketFreer {
    void operator()(AVPacket *packet) const { ffmpeglibs::get()->av_packet_free(&packet); }
};
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;

// The opened file with its streams found, or null (also when the libraries
// are missing: every other function here needs an opened file).
FormatPtr open(const QString &path);

// A decoder for one of the file's streams, or null.
CodecPtr opendecoder(const AVStream *stream);

// Decodes the next frame of one stream into frame, reading packets as the
// decoder asks; at the end of the file the decoder is drained once (draining
// records that). False when no frame is left.
bool decodenext(AVFormatContext *format, AVCodecContext *codec, int stream, AVPacket *packet,
                AVFrame *frame, bool &draining);

} // namespace ffmpegfile
