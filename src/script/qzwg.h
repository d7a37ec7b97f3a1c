#pragma once

#include "platform/vovurudir.h"

#include <QPointer>

// The right (spoken-text) column of a document window. Its events are the
// window's to handle.
class qzwg : public VovuRudir
{
    Q_OBJECT

public:
    explicit qzwg(QWidget *parent = nullptr);

    // The document window; nothing assigns it, so readers get none.
    QPointer<QWidget> parentwin;

    void puttext(const QString &text);
    void putpictstring(const QString &attribute, const QImage &picture);
};
