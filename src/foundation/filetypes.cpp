/*
 * Keeps one process-wide list of file types and turns filter strings of type names into
 * file-dialog filters. Each set's _Initialize fills its named FileType globals through
 * registerType, which also appends each new name to the shared list, so the globals and the list
 * hold equal copies. find, readablename and nameFilters only read that list, so until
 * _InitFileTypes has run, find gives null and nameFilters gives an empty list.
 */
#include "foundation/filetypes.h"

#include <QHash>

namespace {

// A function-local static, built on its first call, so the list exists whenever any caller first
// reaches it.
QList<FileType> &registry()
{
    static QList<FileType> types;
    return types;
}

void registerType(FileType &property, const QString &name, const QString &extensions,
                  const QString &macType, const QString &macCreator)
{
    // The global is set every time, but the list below keeps only the first type of each name, so
    // calling _InitFileTypes again adds no duplicates.
    property = FileType{name, extensions, macType, macCreator};
    for (const FileType &t : registry()) {
        if (t.Name == name)
            return;
    }
    registry().append(property);
}

} // namespace

namespace typeMovies {
FileType pvideoqt;
FileType pDVMovies;

void _Initialize()
{
    // Every name the movie reader's QuickTime demuxer takes: MP4 and its
    // kin are the same file format.
    registerType(pvideoqt, QStringLiteral("QTMovies"),
                 QStringLiteral(".mov;.qt;.mp4;.m4v;.m4a;.3gp;.3g2"), QStringLiteral("mov "),
                 QStringLiteral("????"));
    registerType(pDVMovies, QStringLiteral("DVMovies"), QStringLiteral(".dv;.dif"),
                 QStringLiteral("????"), QStringLiteral("????"));
}

QString All()
{
    // Each name here matches a name registered above, which is how find and nameFilters resolve
    // it.
    return QStringLiteral("QTMovies;DVMovies;");
}
} // namespace typeMovies

namespace TypeScripts {
FileType pTarvoScript;
FileType pText;
FileType pTextRichtext2;
FileType pTextRichtext;

void _Initialize()
{
    registerType(pTarvoScript, QStringLiteral("TarvoScript"), QStringLiteral(".tsc"),
                 QStringLiteral("T2SS"), QStringLiteral("TRVS"));
    registerType(pText, QStringLiteral("text/plain"),
                 QStringLiteral(".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;"
                                ".m3;.mak;.text;.txt"),
                 QStringLiteral("TEXT"), QStringLiteral("????"));
    registerType(pTextRichtext2, QStringLiteral("text/richtext2"), QStringLiteral(".rtx"),
                 QStringLiteral("TEXT"), QStringLiteral("text"));
    registerType(pTextRichtext, QStringLiteral("text/richtext"), QStringLiteral(".rtf"),
                 QStringLiteral("TEXT"), QStringLiteral("text"));
}

QString All()
{
    return QStringLiteral("TarvoScript;text/plain;text/richtext2;text/richtext;");
}

const FileType &TarvoScript()
{
    return pTarvoScript;
}
} // namespace TypeScripts

namespace TypeGraphics {
FileType pImageJPEG;
FileType pImagePict;
FileType pImageBMP;
FileType pImagePNG;
FileType pImageGIF;
FileType pImageTIFF;

void _Initialize()
{
    registerType(pImageJPEG, QStringLiteral("Image/JPEG"), QStringLiteral(".jpg;.jpeg"),
                 QStringLiteral("JPEG"), QString());
    registerType(pImagePict, QStringLiteral("Image/Pict"), QStringLiteral(".pct;.pict"),
                 QStringLiteral("PICT"), QString());
    registerType(pImageBMP, QStringLiteral("Image/BMP"), QStringLiteral(".bmp"),
                 QStringLiteral("BMP "), QString());
    registerType(pImagePNG, QStringLiteral("Image/PNG"), QStringLiteral(".png"),
                 QStringLiteral("PNG "), QString());
    registerType(pImageGIF, QStringLiteral("Image/GIF"), QStringLiteral(".gif;giff"),
                 QStringLiteral("GIF "), QString());
    registerType(pImageTIFF, QStringLiteral("Image/TIFF"), QStringLiteral(".tif;.tiff"),
                 QStringLiteral("TIFF"), QString());
}

QString All()
{
    return QStringLiteral("Image/JPEG;Image/Pict;Image/BMP;Image/PNG;Image/GIF;Image/TIFF;");
}
} // namespace TypeGraphics

void _InitFileTypes()
{
    // This call order is the order registered() lists the types in.
    typeMovies::_Initialize();
    TypeScripts::_Initialize();
    TypeGraphics::_Initialize();
}

namespace FileTypes {

const QList<FileType> &registered()
{
    return registry();
}

const FileType *find(const QString &name)
{
    for (const FileType &t : registry()) {
        // Case is ignored, so "image/png" finds "Image/PNG". The pointer points into the list, so
        // a registration that grows it afterwards may move the type.
        if (t.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

QString readablename(const QString &name)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("TarvoScript"), QStringLiteral("Tarvo scripts")},
        {QStringLiteral("text/plain"), QStringLiteral("Plain text")},
        {QStringLiteral("text/richtext2"), QStringLiteral("Rich text")},
        {QStringLiteral("text/richtext"), QStringLiteral("RTF documents")},
        {QStringLiteral("QTMovies"), QStringLiteral("QuickTime and MP4 movies")},
        {QStringLiteral("DVMovies"), QStringLiteral("DV video")},
        {QStringLiteral("Image/JPEG"), QStringLiteral("JPEG images")},
        {QStringLiteral("Image/Pict"), QStringLiteral("PICT images")},
        {QStringLiteral("Image/BMP"), QStringLiteral("BMP images")},
        {QStringLiteral("Image/PNG"), QStringLiteral("PNG images")},
        {QStringLiteral("Image/GIF"), QStringLiteral("GIF images")},
        {QStringLiteral("Image/TIFF"), QStringLiteral("TIFF images")},
    };
    // The name itself is the fallback, so a registered type missing here is shown by its
    // registered name.
    return names.value(name, name);
}

QStringList nameFilters(const QString &filter)
{
    QStringList filters;
    QStringList all;
    // Empty parts are skipped, so the trailing ";" of every All() string adds no name.
    for (const QString &name : filter.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const FileType *type = find(name);
        if (!type)
            continue;
        QStringList patterns;
        // For "Image/JPEG", ".jpg;.jpeg" gives "*.jpg" and "*.jpeg"; the leading dot is dropped
        // first so the pattern does not become "*..jpg".
        for (QString ext : type->Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (ext.startsWith(QLatin1Char('.')))
                ext.remove(0, 1);
            patterns.append(QStringLiteral("*.") + ext);
        }
        all += patterns;
        // Gives "JPEG images (*.jpg *.jpeg)"; the same patterns are also gathered for the combined
        // filter.
        filters.append(readablename(type->Name) + QStringLiteral(" (") +
                       patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    // Several types: the dialog starts on all of them together.
    if (filters.size() > 1)
        filters.prepend(QStringLiteral("All readable files (") + all.join(QLatin1Char(' ')) +
                        QLatin1Char(')'));
    // TypeGraphics::All() thus yields seven filters: "All readable files (...)" with every
    // pattern, then the six types in the order of the string.
    return filters;
}

} // namespace FileTypes
