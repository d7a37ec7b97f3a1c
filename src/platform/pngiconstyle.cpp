/*
 * Gives the toolbar's extension arrows PNG pictures read straight from Qt's resources, and routes
 * some Fusion drawing through m_looks. Each arrow is decoded on first request and kept in a
 * mutable member of this style; if no picture loads, the proxied style supplies the icon. Over
 * Fusion, tool buttons and menu bar items go to m_looks.draw with their option, the target
 * painter, the widget and a callback that does the base style's drawing onto whichever painter
 * draw hands it.
 */
#include "platform/pngiconstyle.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QStyleOption>

namespace {

// The pictures Qt's common style names for the arrows, at each size.
QIcon pngicon(const QString &stem, std::initializer_list<int> sizes)
{
    // Each size whose file is missing or fails to decode is skipped, so if no file loads the icon
    // stays null.
    QIcon icon;
    for (const int size : sizes) {
        QImageReader reader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1%2.png")
                                .arg(stem)
                                .arg(size),
                            QByteArrayLiteral("png"));
        // With the format named and detection off, the reader treats the file as PNG only and does
        // not try other image plugins on it.
        reader.setAutoDetectImageFormat(false);
        const QImage picture = reader.read();
        if (!picture.isNull())
            icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon;
}

} // namespace

QIcon PngIconStyle::standardIcon(StandardPixmap which, const QStyleOption *option,
                                 const QWidget *widget) const
{
    // Stays null for every other pixmap, which the return below hands to the base style.
    QIcon *arrow = nullptr;
    if (which == SP_ToolBarHorizontalExtensionButton) {
        // Without an option, the application's layout direction picks the arrow.
        const Qt::LayoutDirection direction =
            option ? option->direction : QGuiApplication::layoutDirection();
        const bool rtl = direction == Qt::RightToLeft;
        arrow = rtl ? &m_horizontalrtl : &m_horizontal;
        // A null icon means not read yet or nothing found, so a missing picture is looked for
        // again on each call.
        if (arrow->isNull())
            *arrow = pngicon(rtl ? QStringLiteral("toolbar-ext-h-rtl-")
                                 : QStringLiteral("toolbar-ext-h-"),
                             {8, 16, 32});
    } else if (which == SP_ToolBarVerticalExtensionButton) {
        arrow = &m_vertical;
        if (arrow->isNull())
            *arrow = pngicon(QStringLiteral("toolbar-ext-v-"), {5, 10, 20});
    }
    // Pictures this Qt no longer has are left to the style itself.
    return !arrow || arrow->isNull() ? QProxyStyle::standardIcon(which, option, widget) : *arrow;
}

namespace {

// Fusion draws these from their options alone and animates none: a look it
// drew once stands for every later paint. Other styles may not.
bool fusion(const QStyle *style)
{
    return style->name() == QLatin1String("fusion");
}

} // namespace

void PngIconStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                      QPainter *painter, const QWidget *widget) const
{
    const auto *button = qstyleoption_cast<const QStyleOptionToolButton *>(option);
    // Only CC_ToolButton with a tool button option over Fusion takes the kept path.
    if (control != CC_ToolButton || !button || !fusion(baseStyle())) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The callback captures by reference and draws on the painter draw passes it, which need not
    // be the caller's painter.
    m_looks.draw(*button, painter, widget, [&](QPainter *onto) {
        QProxyStyle::drawComplexControl(control, option, onto, widget);
    });
}

void PngIconStyle::drawControl(ControlElement element, const QStyleOption *option,
                               QPainter *painter, const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (element != CE_MenuBarItem || !item || !fusion(baseStyle())) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    m_looks.draw(*item, painter, widget,
                 [&](QPainter *onto) { QProxyStyle::drawControl(element, option, onto, widget); });
}
