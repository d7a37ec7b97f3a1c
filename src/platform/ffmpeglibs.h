#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// FFmpeg's libraries, loaded the first time a movie is touched rather than
// at start-up: with the codec libraries behind them they are most of what the
// program would otherwise load before its first window. The libraries are
// the ones the program was built against, named by their exact sonames.
namespace ffmpeglibs {

#define TARVO_FFMPEG_FUNCTIONS(F)                                                                  \
    F(avutil, av_log_set_level)                                                                    \
    F(avutil, av_dict_set)                                                                         \
    F(avutil, av_dict_free)                                                                        \
    F(avutil, av_frame_alloc)                                                                      \
    F(avutil, av_frame_free)                                                                       \
    F(avutil, av_frame_move_ref)                                                                   \
    F(avutil, av_frame_unref)                                                                      \
    F(avcodec, av_packet_alloc)                                                                    \
    F(avcodec, av_packet_free)                                                                     \
    F(avcodec, av_packet_unref)                                                                    \
    F(avcodec, avcodec_find_decoder)                                                               \
    F(avcodec, avcodec_alloc_context3)                                                             \
    F(avcodec, avcodec_free_context)                                                               \
    F(avcodec, avcodec_parameters_to_context)                                                      \
    F(avcodec, avcodec_open2)                                                                      \
    F(avcodec, avcodec_send_packet)                                                                \
    F(avcodec, avcodec_receive_frame)                                                              \
    F(avcodec, avcodec_flush_buffers)                                                              \
    F(avformat, av_find_input_format)                                                              \
    F(avformat, avformat_open_input)                                                               \
    F(avformat, avformat_find_stream_info)                                                         \
    F(avformat, avformat_close_input)                                                              \
    F(avformat, av_find_best_stream)                                                               \
    F(avformat, av_guess_frame_rate)                                                               \
    F(avformat, av_read_frame)                                                                     \
    F(avformat, av_seek_frame)                                                                     \
    F(swscale, sws_getCachedContext)                                                               \
    F(swscale, sws_scale)                                                                          \
    F(swscale, sws_freeContext)                                                                    \
    F(swresample, swr_alloc_set_opts2)                                                             \
    F(swresample, swr_init)                                                                        \
    F(swresample, swr_free)                                                                        \
    F(swresample, swr_get_out_samples)                                                             \
    F(swresample, swr_convert)

// The functions the program calls, under their own names.
struct Functions {
#define TARVO_FFMPEG_MEMBER(library, name) decltype(&::name) name = nullptr;
    TARVO_FFMPEG_FUNCTIONS(TARVO_FFMPEG_MEMBER)
#undef TARVO_FFMPEG_MEMBER
};

// The loaded functions, or null when a library or function is missing. The
// first call loads the libraries; later calls return the same answer.
const Functions *get();

// Whether the libraries are installed where the dynamic linker looks for
// them, without loading them: what start-up asks.
bool installed();

} // namespace ffmpeglibs
