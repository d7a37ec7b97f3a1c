#include "platform/mediaservices.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace MediaServices {

bool QuickTimePresentMBS()
{
    return av_find_input_format("mov") && av_find_input_format("dv") &&
           avcodec_find_decoder(AV_CODEC_ID_DVVIDEO) && avcodec_find_decoder(AV_CODEC_ID_H264) &&
           avcodec_find_decoder(AV_CODEC_ID_MJPEG);
}

} // namespace MediaServices
