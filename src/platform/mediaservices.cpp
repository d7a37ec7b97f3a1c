#include "platform/mediaservices.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace MediaServices {

namespace {

std::function<bool()> &presencecheck()
{
    static std::function<bool()> check;
    return check;
}

} // namespace

bool movieDecodersPresent()
{
    return av_find_input_format("mov") && av_find_input_format("dv") &&
           avcodec_find_decoder(AV_CODEC_ID_DVVIDEO) && avcodec_find_decoder(AV_CODEC_ID_H264) &&
           avcodec_find_decoder(AV_CODEC_ID_MJPEG);
}

bool QuickTimePresentMBS()
{
    return presencecheck() ? presencecheck()() : movieDecodersPresent();
}

void setPresenceCheck(std::function<bool()> check)
{
    presencecheck() = std::move(check);
}

} // namespace MediaServices
