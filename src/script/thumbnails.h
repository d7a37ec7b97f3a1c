#pragma once

#include <QImage>
#include <QString>

namespace scriptglobals {

// The picture of a record's thumbnail: Base64 text of JPEG bytes. A null
// image when the text holds no readable JPEG. Boxes are redrawn on every
// resize of their field, so decoded pictures (and failures) are remembered.
QImage thumbnailpicture(const QString &base64);

} // namespace scriptglobals
