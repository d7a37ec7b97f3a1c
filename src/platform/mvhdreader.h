#pragma once

#include <QString>

class QIODevice;

// The movie header (moov/mvhd) of a QuickTime or MP4 file, read by hand:
// FFmpeg keeps neither the movie's time scale nor its poster time.
struct MovieHeader {
    bool found = false;
    quint32 timescale = 600; // time units per second
    quint32 postertime = 0;  // in time units

    // The poster time in whole seconds, rounded down.
    int posterseconds() const;
};

namespace MvhdReader {

// The header of the file at path; found is false for files without one
// (DV streams, anything that is not a QuickTime file), which keep the
// defaults above.
MovieHeader read(const QString &path);
// The same for the bytes of a device open for reading, from its start.
MovieHeader read(QIODevice &file);

} // namespace MvhdReader
