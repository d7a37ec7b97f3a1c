#pragma once

#include <QCache>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QStyleOptionToolButton>

#include <functional>

class QWidget;

// The looks of the controls every window shows alike, tool buttons and menu
// bar titles, each drawn once: laying out and shaping each caption anew is
// most of what painting one costs.
class KeptLooks
{
public:
    // Draws the control as `paint` draws it, from the kept picture of the
    // same look when there is one. Where a picture could not give the very
    // same pixels (a painter that scales, fades, blends or clips otherwise, a
    // control of another class, a font that may be antialiased by subpixels),
    // `paint` draws straight on the painter.
    void draw(const QStyleOptionToolButton &option, QPainter *painter, const QWidget *widget,
              const std::function<void(QPainter *)> &paint);
    void draw(const QStyleOptionMenuItem &option, QPainter *painter, const QWidget *widget,
              const std::function<void(QPainter *)> &paint);

    // Everything a control's picture is drawn from; what a kind of control
    // does not have stays as it is made.
    struct Look {
        int control = -1; // the style's element
        QString text;
        qint64 icon = 0;
        QSize size;
        QStyle::State state;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        qint64 palette = 0;
        int colorgroup = 0; // not part of the palette's key
        QFont font;
        QPen pen;
        QPainter::RenderHints hints;
        Qt::LayoutDirection painterdirection = Qt::LeftToRight;
        int dpix = 0;
        int dpiy = 0;
        qreal ratio = 1;
        // A tool button's own.
        QSize iconsize;
        QStyleOptionToolButton::ToolButtonFeatures features;
        Qt::ArrowType arrow = Qt::NoArrow;
        Qt::ToolButtonStyle buttonstyle = Qt::ToolButtonIconOnly;
        QStyle::SubControls subcontrols;
        QStyle::SubControls activesubcontrols;
        // A menu item's own.
        int menuitemtype = 0;
        int checktype = 0;
        bool checked = false;
        bool operator==(const Look &) const = default;
        friend size_t qHash(const Look &look, size_t seed);
    };

private:
    // The look with what every control has filled in from the option and
    // the painter.
    void draw(Look look, const QStyleOption &option, QPainter *painter,
              const std::function<void(QPainter *)> &paint);

    // In bytes: the looks of a few windows' toolbars and menu bars, active
    // and inactive, at twice the pixels.
    QCache<Look, QImage> m_looks{4 << 20};
};
