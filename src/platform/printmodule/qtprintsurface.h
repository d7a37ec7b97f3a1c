#pragma once

#include "platform/printsurface.h"

#include <memory>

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
                    Qt::LayoutDirection direction = Qt::LeftToRight) override;
    void DrawPicture(const PrintPicture &picture, int x, int y) override;
    void NextPage() override;

private:
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
};
