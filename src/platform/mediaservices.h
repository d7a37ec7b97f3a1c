#pragma once

#include <functional>

// Whether the movie libraries the program uses (FFmpeg's demuxers and
// decoders for QuickTime movies and DV streams) can be used.
namespace MediaServices {

// Whether FFmpeg's libraries are installed, without loading them: start-up
// asks this, and leaves loading to the first movie.
bool movieLibrariesInstalled();

// Whether FFmpeg here reads QuickTime movies and DV streams and decodes the
// video they usually hold (DV, H.264, Motion JPEG). Loads the libraries.
bool movieDecodersPresent();

// The start-up check: movieLibrariesInstalled, unless a test put its own in
// place.
bool QuickTimePresentMBS();

// Tests put their own answer in place; an empty check asks FFmpeg.
void setPresenceCheck(std::function<bool()> check);

} // namespace MediaServices
