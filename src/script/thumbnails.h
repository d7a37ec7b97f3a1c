#pragma once

#include <QImage>
#include <QString>

// The one codec of the thumbnails that clip and graphic event records carry
// in `thumbdata`: a 320 x 240 JPEG as Base64 text on one line.
namespace scriptglobals {

// The picture of a record's thumbnail: Base64 text of JPEG bytes. A null
// image when the text holds no readable JPEG. Boxes are redrawn on every
// resize of their field, so decoded pictures (and failures) are remembered.
QImage thumbnailpicture(const QString &base64);

// The thumbnail text of a picture: stretched to fill 320 x 240 (its shape is
// not kept), JPEG at middle quality, Base64 on one line. A null picture
// gives the thumbnail of a black 320 x 240 picture.
QString thumbnailtext(const QImage &picture);

// The picture in an image file, or a null image when it holds none or is no
// regular file (a pipe named there is never waited on); then why, when
// given, says so in a few words for a message. A picture more than 4096
// pixels wide or high is read scaled down to fit, where its format allows
// that; Qt's limit on the memory of one picture stays in force, so a file
// claiming a huge size is refused rather than allocated. An SVG drawing is
// read without the files it links to.
QImage picturefile(const QString &path, QString *why = nullptr);

} // namespace scriptglobals
