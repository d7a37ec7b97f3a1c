#pragma once

#include <functional>

// Whether the movie libraries the program uses (FFmpeg's demuxers and
// decoders for QuickTime movies and DV streams) can be used.
namespace MediaServices {

bool QuickTimePresentMBS();

// Tests put their own answer in place; an empty check asks FFmpeg.
void setPresenceCheck(std::function<bool()> check);

} // namespace MediaServices
