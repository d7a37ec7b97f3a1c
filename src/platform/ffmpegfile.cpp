/*
 * Opens movie files and decodes their frames through the loaded FFmpeg functions. open accepts
 * only an absolute regular file, limits FFmpeg to the file protocol and the mov and dv demuxers,
 * and returns an owning pointer once the streams are found. opendecoder builds a threaded decoder
 * for one stream. decodenext then pulls frames, feeding packets until the file ends and the
 * decoder is drained.
 */
#include "platform/ffmpegfile.h"

#include "platform/userfile.h"

#include <QFile>
#include <QFileInfo>

namespace ffmpegfile {

namespace {

bool regularfile(const QString &path)
{
    return QFileInfo(path).isAbsolute() && UserFile::isRegular(path);
}

} // namespace

FormatPtr open(const QString &path)
{
    // get loads the libraries on its first call; null means they are missing, and then nothing
    // opens.
    const ffmpeglibs::Functions *loaded = ffmpeglibs::get();
    if (!loaded || !regularfile(path))
        return nullptr;
    const ffmpeglibs::Functions &av = *loaded;
    AVDictionary *options = nullptr;
    av.av_dict_set(&options, "protocol_whitelist", "file", 0);
    av.av_dict_set(&options, "format_whitelist", "mov,dv", 0);
    AVFormatContext *context = nullptr;
    // The "file:" prefix keeps a colon in the name from choosing a protocol.
    const QByteArray url = "file:" + QFile::encodeName(path);
    const int result = av.avformat_open_input(&context, url.constData(), nullptr, &options);
    // The options are freed whether the open succeeded or failed.
    av.av_dict_free(&options);
    if (result < 0)
        return nullptr;
    // Owning the context before the stream search means the early return below closes the input
    // through FormatCloser.
    FormatPtr format(context);
    if (av.avformat_find_stream_info(context, nullptr) < 0)
        return nullptr;
    return format;
}

CodecPtr opendecoder(const AVStream *stream)
{
    // Dereferenced unchecked: this is called only after open succeeded, so the libraries are
    // loaded.
    const ffmpeglibs::Functions &av = *ffmpeglibs::get();
    const AVCodec *codec = av.avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return nullptr;
    CodecPtr context(av.avcodec_alloc_context3(codec));
    if (!context || av.avcodec_parameters_to_context(context.get(), stream->codecpar) < 0)
        return nullptr;
    // As many threads as the machine has: a picture after a seek needs the
    // pictures from the key frame before it, a second or more of them.
    context->thread_count = 0;
    context->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    if (av.avcodec_open2(context.get(), codec, nullptr) < 0)
        return nullptr;
    return context;
}

bool decodenext(AVFormatContext *format, AVCodecContext *codec, int stream, AVPacket *packet,
                AVFrame *frame, bool &draining)
{
    const ffmpeglibs::Functions &av = *ffmpeglibs::get();
    for (;;) {
        const int received = av.avcodec_receive_frame(codec, frame);
        if (received == 0)
            return true;
        // EAGAIN means the decoder wants more input. Any other code, or EAGAIN once draining,
        // means no frame is left.
        if (received != AVERROR(EAGAIN) || draining)
            return false;
        // At the end of the file, a null packet starts the drain, and the loop then receives the
        // frames the decoder still holds.
        if (av.av_read_frame(format, packet) < 0) {
            draining = true;
            av.avcodec_send_packet(codec, nullptr);
            continue;
        }
        // Packets of other streams are skipped. Each packet is unreferenced so the next read can
        // reuse it.
        if (packet->stream_index == stream)
            av.avcodec_send_packet(codec, packet);
        av.av_packet_unref(packet);
    }
}

} // namespace ffmpegfile
