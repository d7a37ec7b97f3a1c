#include "platform/keptlooks.h"

#include <QMenuBar>
#include <QToolButton>

#include <cmath>

size_t qHash(const KeptLooks::Look &look, size_t seed)
{
    return qHashMulti(seed, look.control, look.text, look.icon, look.size, look.state.toInt(),
                      look.ratio);
}

namespace {

bool whole(qreal value)
{
    return value == std::round(value);
}

// A picture drawn over the control gives the pixels of drawing straight on
// the painter only when it lands on whole device pixels, unscaled but for
// the device's own whole ratio, and blends as it was drawn.
bool pictureserves(const QPainter *painter)
{
    const qreal ratio = painter->device()->devicePixelRatio();
    const QTransform device = painter->deviceTransform();
    // A picture holds grayscale antialiasing only; text drawn straight on a
    // widget may be antialiased by subpixels.
    if (!(painter->font().styleStrategy() & QFont::NoSubpixelAntialias))
        return false;
    return whole(ratio) && device.type() <= QTransform::TxScale && device.m11() == ratio &&
           device.m22() == ratio && whole(device.dx()) && whole(device.dy()) &&
           painter->opacity() == 1 &&
           painter->compositionMode() == QPainter::CompositionMode_SourceOver &&
           painter->backgroundMode() == Qt::TransparentMode;
}

// A class of its own may draw otherwise.
bool plain(const QWidget *widget, const QMetaObject &kind)
{
    return widget && widget->metaObject() == &kind;
}

} // namespace

void KeptLooks::draw(const QStyleOptionToolButton &option, QPainter *painter, const QWidget *widget,
                     const std::function<void(QPainter *)> &paint)
{
    // The picture holds the button's own rectangle, beyond which its widget
    // clips anyway.
    if (!plain(widget, QToolButton::staticMetaObject) || option.rect != widget->rect() ||
        painter->font() != option.font) {
        paint(painter);
        return;
    }
    Look look;
    look.control = QStyle::CC_ToolButton;
    look.text = option.text;
    look.icon = option.icon.cacheKey();
    look.iconsize = option.iconSize;
    look.features = option.features;
    look.arrow = option.arrowType;
    look.buttonstyle = option.toolButtonStyle;
    look.subcontrols = option.subControls;
    look.activesubcontrols = option.activeSubControls;
    draw(look, option, painter, paint);
}

void KeptLooks::draw(const QStyleOptionMenuItem &option, QPainter *painter, const QWidget *widget,
                     const std::function<void(QPainter *)> &paint)
{
    // A menu bar clips each title to its own rectangle, the picture's.
    if (!plain(widget, QMenuBar::staticMetaObject) || !painter->hasClipping() ||
        painter->clipBoundingRect() != QRectF(option.rect)) {
        paint(painter);
        return;
    }
    Look look;
    look.control = QStyle::CE_MenuBarItem;
    look.text = option.text;
    look.icon = option.icon.cacheKey();
    look.menuitemtype = option.menuItemType;
    look.checktype = option.checkType;
    look.checked = option.checked;
    draw(look, option, painter, paint);
}

void KeptLooks::draw(Look look, const QStyleOption &option, QPainter *painter,
                     const std::function<void(QPainter *)> &paint)
{
    if (!pictureserves(painter)) {
        paint(painter);
        return;
    }
    const QPaintDevice *device = painter->device();
    look.size = option.rect.size();
    look.state = option.state;
    look.direction = option.direction;
    look.palette = option.palette.cacheKey();
    look.colorgroup = option.palette.currentColorGroup();
    look.font = painter->font();
    look.pen = painter->pen();
    look.hints = painter->renderHints();
    look.painterdirection = painter->layoutDirection();
    look.dpix = device->logicalDpiX();
    look.dpiy = device->logicalDpiY();
    look.ratio = device->devicePixelRatio();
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
    onpicture.setFont(look.font);
    onpicture.setPen(look.pen);
    onpicture.setRenderHints(look.hints);
    onpicture.setLayoutDirection(look.painterdirection);
    onpicture.translate(-option.rect.topLeft());
    paint(&onpicture);
    onpicture.end();
    painter->drawImage(option.rect.topLeft(), *drawn);
    m_looks.insert(look, drawn, drawn->sizeInBytes()); // takes it, or deletes it
}
