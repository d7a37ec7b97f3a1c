#pragma once

#include "platform/printing.h"

#include <QFontMetricsF>
#include <QList>
#include <QPageLayout>
#include <QPageSize>

// One drawing call on a page, with the drawing state it was made in.
struct PrintOp {
    enum Kind { Fill, Text, Picture };
    Kind kind = Text;
    int page = 1;
    QString text{};
    int x = 0;
    int y = 0; // the baseline of text, the top of a rectangle or picture
    int width = 0;
    int height = 0;
    int wrap = 0;
    Qt::LayoutDirection direction = Qt::LeftToRight; // of text: x is where it starts
    double size = 0;
    QString family{};
    bool bold = false;
    QColor colour{};
    QImage picture{};
    bool drawn = false;      // a picture drawn on the page rather than copied
    bool laidout = false;    // text given with the glyphs of a layout of it
    QList<quint32> glyphs{}; // those glyphs, in the order drawn
};

// A page surface that records every call.
class RecordingSurface : public PrintSurface
{
public:
    explicit RecordingSurface(QList<PrintOp> *ops) : m_ops(ops) {}

    void FillRect(int x, int y, int width, int height) override
    {
        add({PrintOp::Fill, m_page, {}, x, y, width, height});
    }
    void DrawString(const QString &text, int x, int baseline, int wrapwidth = 0,
                    Qt::LayoutDirection direction = Qt::LeftToRight,
                    const PrintGlyphs *glyphs = nullptr) override
    {
        PrintOp op{PrintOp::Text, m_page, text, x, baseline};
        op.wrap = wrapwidth;
        op.direction = direction;
        op.laidout = glyphs != nullptr;
        if (glyphs) {
            for (const QGlyphRun &run : glyphs->runs)
                op.glyphs += run.glyphIndexes();
        }
        add(op);
    }
    void DrawPicture(const PrintPicture &picture, int x, int y) override
    {
        PrintOp op{PrintOp::Picture, m_page, {}, x, y, picture.width(), picture.height()};
        op.picture = picture.image;
        op.drawn = bool(picture.drawing);
        add(op);
    }
    void NextPage() override { ++m_page; }

private:
    void add(PrintOp op)
    {
        op.size = TextSize();
        op.colour = ForeColor();
        op.bold = bold();
        op.family = font().family();
        m_ops->append(op);
    }
    bool bold() const { return font().bold(); }

    QList<PrintOp> *m_ops;
    int m_page = 1;
};

// Printing without dialogs: a US Letter page (612 x 792 points) with margins
// of 18 points, and a print dialog answered from a flag. Installs itself while
// it lives.
class FakePrinting : public Printing
{
public:
    FakePrinting() { Printing::setCurrent(this); }
    ~FakePrinting() override { Printing::setCurrent(nullptr); }

    static PrinterSetup lettersetup()
    {
        PrinterSetup setup;
        setup.pagelayout = QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                       QMarginsF(18, 18, 18, 18), QPageLayout::Point);
        return setup;
    }

    PrinterSetup NewPrinterSetup() override
    {
        ++newsetups;
        return lettersetup();
    }
    std::unique_ptr<PrintSurface> OpenPrinterDialog(PrinterSetup &, const QString &pdffile) override
    {
        ++printdialogs;
        suggested = pdffile;
        if (cancel)
            return nullptr;
        return std::make_unique<RecordingSurface>(&ops);
    }

    bool cancel = false;
    int newsetups = 0;
    int printdialogs = 0;
    QString suggested; // the PDF file the last dialog suggested
    QList<PrintOp> ops;
};
