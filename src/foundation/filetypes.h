#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The kinds of files the program opens, grouped in three sets. Each set's
// All() is a filter string: type names, each followed by ";".
struct FileType {
    QString Name;
    QString Extensions; // separated by ";"
    QString MacType;    // a four-letter type code: no file here carries one, nothing reads it
    QString MacCreator; // a four-letter creator code: as unread as the type code
};

namespace typeMovies {
extern FileType pvideoqt;
extern FileType pDVMovies;
void _Initialize();
QString All();
} // namespace typeMovies

namespace TypeScripts {
extern FileType pTarvoScript;
extern FileType pText;
extern FileType pTextRichtext2;
extern FileType pTextRichtext;
void _Initialize();
QString All();
const FileType &TarvoScript();
} // namespace TypeScripts

namespace TypeGraphics {
extern FileType pImageJPEG;
extern FileType pImagePict;
extern FileType pImageBMP;
extern FileType pImagePNG;
extern FileType pImageGIF;
extern FileType pImageTIFF;
void _Initialize();
QString All();
} // namespace TypeGraphics

// Initialises the three sets, in the order movies, scripts, graphics.
void _InitFileTypes();

namespace FileTypes {

// The MIME type of script files, set as an extended attribute after a write.
inline const QString scriptMimeType = QStringLiteral("application/x-tarvoscript");

// The types registered at start-up, in registration order.
const QList<FileType> &registered();
const FileType *find(const QString &name);
// The name a person reads for a registered type ("Plain text" for
// "text/plain"); unknown names stay as they are.
QString readablename(const QString &name);
// A filter string ("A;B;") as file-dialog filters, each type by its readable
// name with its patterns ("Plain text (*.txt ...)"). With more than one type,
// a filter of all of them together comes first. Names that are not
// registered are left out.
QStringList nameFilters(const QString &filter);

} // namespace FileTypes
