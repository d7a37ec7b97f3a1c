#pragma once

#include "platform/keptlooks.h"

#include <QProxyStyle>

// The application's style, with the toolbar's extension arrows read as the
// PNG pictures they are. Qt's own style hands their file names to QIcon,
// which has every image format plugin loaded to probe them: some twenty
// libraries at start-up for two small arrows, which a toolbar asks for as it
// is made. Each arrow is read once: every window's menu bar and toolbar ask
// for one again. Over Fusion, tool buttons and menu bar titles are drawn from
// pictures of their looks, which every window shares.
class PngIconStyle : public QProxyStyle
{
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;

private:
    mutable QIcon m_horizontal;
    mutable QIcon m_horizontalrtl;
    mutable QIcon m_vertical;
    mutable KeptLooks m_looks;
};
