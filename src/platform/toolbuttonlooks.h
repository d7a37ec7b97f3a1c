#pragma once

#include <QCache>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QStyle>
#include <QStyleOptionToolButton>

#include <functional>

class QWidget;

// The looks of a style's tool buttons, each drawn once: every window's
// toolbar shows the same buttons, and laying out and shaping each caption
// anew is most of what painting one costs.
class ToolButtonLooks
{
public:
    // Draws the button as `paint` draws it, from the kept picture of the
    // same look when there is one. Where a picture could not give the very
    // same pixels (a painter that scales, fades or blends otherwise, a button
    // of another class, a font that may be antialiased by subpixels), `paint`
    // draws straight on the painter.
    void draw(const QStyleOptionToolButton &option, QPainter *painter, const QWidget *widget,
              const std::function<void(QPainter *)> &paint);

    // Everything a button's picture is drawn from.
    struct Look {
        QString text;
        qint64 icon;
        QSize iconsize;
        QSize size;
        QStyle::State state;
        Qt::LayoutDirection direction;
        QStyleOptionToolButton::ToolButtonFeatures features;
        Qt::ArrowType arrow;
        Qt::ToolButtonStyle buttonstyle;
        QStyle::SubControls subcontrols;
        QStyle::SubControls activesubcontrols;
        qint64 palette;
        QFont font;
        QPen pen;
        QPainter::RenderHints hints;
        Qt::LayoutDirection painterdirection;
        int dpix;
        int dpiy;
        qreal ratio;
        bool operator==(const Look &) const = default;
        friend size_t qHash(const Look &look, size_t seed);
    };

private:
    QCache<Look, QImage> m_looks{1 << 20}; // in bytes: some hundred buttons
};
