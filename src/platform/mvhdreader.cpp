#include "platform/mvhdreader.h"

#include "platform/clampedcast.h"
#include "platform/userfile.h"

#include <QFile>
#include <QtEndian>
#include <cmath>

int MovieHeader::posterseconds() const
{
    // A time scale of 1 puts the largest poster time beyond an int.
    return clampedcast<int>(std::floor(double(postertime) / (timescale ? timescale : 600)));
}

namespace MvhdReader {

namespace {

struct Atom {
    QByteArray type;
    qint64 body = 0; // file offset of the atom's contents
    qint64 end = 0;  // file offset just after the atom
};

// The atom at the file's current position, within a parent ending at limit.
bool readatom(QIODevice &file, qint64 limit, Atom &atom)
{
    const qint64 start = file.pos();
    if (limit - start < 8)
        return false;
    const QByteArray head = file.read(8);
    if (head.size() != 8)
        return false;
    quint64 size = qFromBigEndian<quint32>(head.constData());
    atom.type = head.mid(4, 4);
    qint64 headsize = 8;
    if (size == 1) { // 64-bit size follows the type
        const QByteArray large = file.read(8);
        if (large.size() != 8)
            return false;
        size = qFromBigEndian<quint64>(large.constData());
        headsize = 16;
    } else if (size == 0) { // runs to the end of its parent
        size = quint64(limit - start);
    }
    if (size < quint64(headsize) || size > quint64(limit - start))
        return false;
    atom.body = start + headsize;
    atom.end = start + qint64(size);
    return true;
}

// Finds the first child atom of a type between from and limit.
bool findatom(QIODevice &file, qint64 from, qint64 limit, const char *type, Atom &found)
{
    qint64 position = from;
    // A damaged file can hold thousands of tiny atoms; a header sits near the front.
    for (int count = 0; count < 100000 && file.seek(position); ++count) {
        Atom atom;
        if (!readatom(file, limit, atom))
            return false;
        if (atom.type == type) {
            found = atom;
            return true;
        }
        position = atom.end;
    }
    return false;
}

} // namespace

MovieHeader read(const QString &path)
{
    QFile file;
    return UserFile::open(file, path, UserFile::anySize) ? read(file) : MovieHeader();
}

MovieHeader read(QIODevice &file)
{
    MovieHeader header;
    Atom moov, mvhd;
    if (!findatom(file, 0, file.size(), "moov", moov) ||
        !findatom(file, moov.body, moov.end, "mvhd", mvhd) || !file.seek(mvhd.body))
        return header;
    const QByteArray body = file.read(mvhd.end - mvhd.body);
    if (body.isEmpty())
        return header;
    // Version 1 widens the creation, modification and duration fields to 64 bits.
    const bool wide = body.at(0) == 1;
    const int timescaleat = wide ? 20 : 12;
    const int durationsize = wide ? 8 : 4;
    // After the duration: rate 4, volume 2, reserved 10, matrix 36,
    // preview time 4, preview duration 4, then the poster time.
    const int posterat = timescaleat + 4 + durationsize + 4 + 2 + 10 + 36 + 4 + 4;
    if (body.size() < posterat + 4)
        return header;
    const quint32 timescale = qFromBigEndian<quint32>(body.constData() + timescaleat);
    if (timescale == 0)
        return header;
    header.found = true;
    header.timescale = timescale;
    header.postertime = qFromBigEndian<quint32>(body.constData() + posterat);
    return header;
}

} // namespace MvhdReader
