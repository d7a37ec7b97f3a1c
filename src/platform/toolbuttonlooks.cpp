#include "platform/toolbuttonlooks.h"

#include <QToolButton>

#include <cmath>

size_t qHash(const ToolButtonLooks::Look &look, size_t seed)
{
    return qHashMulti(seed, look.text, look.icon, look.size, look.state.toInt(), look.ratio);
}

namespace {

bool whole(qreal value)
{
    return value == std::round(value);
}

// A picture drawn over the button gives the pixels of drawing straight on
// the painter only when it lands on whole device pixels, unscaled but for
// the device's own whole ratio, and blends as it was drawn.
bool pictureserves(const QStyleOptionToolButton &option, const QPainter *painter,
                   const QWidget *widget)
{
    // A class of its own may draw otherwise; and the picture holds the
    // button's own rectangle, beyond which its widget clips anyway.
    if (!widget || widget->metaObject() != &QToolButton::staticMetaObject ||
        option.rect != widget->rect())
        return false;
    const qreal ratio = painter->device()->devicePixelRatio();
    const QTransform device = painter->deviceTransform();
    // A picture holds grayscale antialiasing only; text drawn straight on a
    // widget may be antialiased by subpixels.
    if (!(option.font.styleStrategy() & QFont::NoSubpixelAntialias))
        return false;
    return whole(ratio) && device.type() <= QTransform::TxScale && device.m11() == ratio &&
           device.m22() == ratio && whole(device.dx()) && whole(device.dy()) &&
           painter->opacity() == 1 &&
           painter->compositionMode() == QPainter::CompositionMode_SourceOver &&
           painter->backgroundMode() == Qt::TransparentMode && painter->font() == option.font;
}

} // namespace

void ToolButtonLooks::draw(const QStyleOptionToolButton &option, QPainter *painter,
                           const QWidget *widget, const std::function<void(QPainter *)> &paint)
{
    if (!pictureserves(option, painter, widget)) {
        paint(painter);
        return;
    }
    const QPaintDevice *device = painter->device();
    const Look look{option.text,
                    option.icon.cacheKey(),
                    option.iconSize,
                    option.rect.size(),
                    option.state,
                    option.direction,
                    option.features,
                    option.arrowType,
                    option.toolButtonStyle,
                    option.subControls,
                    option.activeSubControls,
                    option.palette.cacheKey(),
                    option.font,
                    painter->pen(),
                    painter->renderHints(),
                    painter->layoutDirection(),
                    device->logicalDpiX(),
                    device->logicalDpiY(),
                    device->devicePixelRatio()};
    if (const QImage *picture = m_looks.object(look)) {
        painter->drawImage(option.rect.topLeft(), *picture);
        return;
    }
    auto *drawn = new QImage(look.size * look.ratio, QImage::Format_ARGB32_Premultiplied);
    drawn->setDevicePixelRatio(look.ratio);
    // The fonts are sized for the device's resolution, as on the painter.
    drawn->setDotsPerMeterX(qRound(look.dpix / 0.0254));
    drawn->setDotsPerMeterY(qRound(look.dpiy / 0.0254));
    drawn->fill(Qt::transparent);
    QPainter onpicture(drawn);
    onpicture.setFont(option.font);
    onpicture.setPen(look.pen);
    onpicture.setRenderHints(look.hints);
    onpicture.setLayoutDirection(look.painterdirection);
    onpicture.translate(-option.rect.topLeft());
    paint(&onpicture);
    onpicture.end();
    painter->drawImage(option.rect.topLeft(), *drawn);
    m_looks.insert(look, drawn, drawn->sizeInBytes()); // takes it, or deletes it
}
