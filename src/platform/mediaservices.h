#pragma once

// Whether the movie libraries the program uses (FFmpeg's demuxers and
// decoders for QuickTime movies and DV streams) can be used.
namespace MediaServices {

bool QuickTimePresentMBS();

} // namespace MediaServices
