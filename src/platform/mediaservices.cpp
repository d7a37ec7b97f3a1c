/*
 * Answers whether movies can be played: by probing for FFmpeg's libraries without loading them, or
 * by loading them and looking up the needed demuxers and decoders; tests can replace the start-up
 * check.
 */
#include "platform/mediaservices.h"

#include "platform/ffmpeglibs.h"

namespace MediaServices {

namespace {

std::function<bool()> &presencecheck()
{
    static std::function<bool()> check;
    return check;
}

} // namespace

bool movieLibrariesInstalled()
{
    return ffmpeglibs::installed();
}

bool movieDecodersPresent()
{
    const ffmpeglibs::Functions *av = ffmpeglibs::get();
    // Every lookup must succeed; a missing library, format or decoder makes the whole answer
    // false.
    return av && av->av_find_input_format("mov") && av->av_find_input_format("dv") &&
           av->avcodec_find_decoder(AV_CODEC_ID_DVVIDEO) &&
           av->avcodec_find_decoder(AV_CODEC_ID_H264) &&
           av->avcodec_find_decoder(AV_CODEC_ID_MJPEG);
}

bool QuickTimePresentMBS()
{
    return presencecheck() ? presencecheck()() : movieLibrariesInstalled();
}

void setPresenceCheck(std::function<bool()> check)
{
    presencecheck() = std::move(check);
}

} // namespace MediaServices
