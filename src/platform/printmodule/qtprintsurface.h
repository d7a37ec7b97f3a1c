#pragma once

#include "platform/printsurface.h"

#include <QFont>
#include <QString>

#include <memory>
#include <vector>

class QPainter;
class QPrinter;

// A surface on a Qt printer (a real printer or a PDF file). The job ends when
// the surface goes.
class QtPrintSurface : public PrintSurface
{
public:
    // Takes the printer over; isActive tells whether it could start.
    explicit QtPrintSurface(std::unique_ptr<QPrinter> printer);
    ~QtPrintSurface() override;

    bool isActive() const;

    void FillRect(int x, int y, int width, int height) override;
    void DrawString(const QString &text, int x, int baseline, int wrapwidth = 0,
                    Qt::LayoutDirection direction = Qt::LeftToRight,
                    const PrintGlyphs *glyphs = nullptr) override;
    void DrawPicture(const PrintPicture &picture, int x, int y) override;
    void NextPage() override;

private:
    // Text the surface laid out itself, in a font.
    struct Laid {
        QString text;
        QFont font;
        int wrapwidth = 0;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        PrintGlyphs glyphs;
    };
    // The text laid out in the current font, its first line on the origin's
    // baseline. The header and footer repeat on every page, so the texts
    // laid out last are kept and drawn again as they are.
    const PrintGlyphs &laidout(const QString &text, int wrapwidth, Qt::LayoutDirection direction);
    PrintGlyphs layout(const QString &text, int wrapwidth, Qt::LayoutDirection direction) const;

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    std::vector<Laid> m_laid; // the one used last at the back
};
