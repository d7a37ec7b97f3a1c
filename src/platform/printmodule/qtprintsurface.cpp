#include "platform/printmodule/qtprintsurface.h"

#include <QPainter>
#include <QPrinter>
#include <QTextLayout>

#include <algorithm>
#include <optional>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Qt's PDF writer takes and gives back its compression buffers for every
// page. The C library would hand that memory to the system each time and
// fault it in again for the next page, which costs a long print more than
// its drawing: freed memory is kept for reuse instead.
void keepfreedmemory()
{
#ifdef __GLIBC__
    static const bool kept = [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        return true;
    }();
    Q_UNUSED(kept);
#endif
}

} // namespace

QtPrintSurface::QtPrintSurface(std::unique_ptr<QPrinter> printer)
    : m_printer(std::move(printer)), m_painter(std::make_unique<QPainter>())
{
    keepfreedmemory();
    if (!m_painter->begin(m_printer.get()))
        return;
    // The printer counts in its own dots; the page is drawn in points.
    const qreal scale = m_printer->resolution() / 72.0;
    m_painter->scale(scale, scale);
    // Pictures keep every pixel: a PDF would otherwise store them as JPEG.
    m_painter->setRenderHint(QPainter::LosslessImageRendering);
}

QtPrintSurface::~QtPrintSurface()
{
    if (m_painter->isActive())
        m_painter->end();
}

bool QtPrintSurface::isActive() const
{
    return m_painter->isActive();
}

void QtPrintSurface::FillRect(int x, int y, int width, int height)
{
    m_painter->fillRect(QRect(x, y, width, height), ForeColor());
}

void QtPrintSurface::DrawString(const QString &text, int x, int baseline, int wrapwidth,
                                Qt::LayoutDirection direction, const PrintGlyphs *glyphs)
{
    const PrintGlyphs &drawn = glyphs ? *glyphs : laidout(text, wrapwidth, direction);
    if (m_painter->pen().color() != ForeColor())
        m_painter->setPen(ForeColor());
    const QPointF at = QPointF(x, baseline) - drawn.origin;
    for (const QGlyphRun &run : drawn.runs)
        m_painter->drawGlyphRun(at, run);
}

const PrintGlyphs &QtPrintSurface::laidout(const QString &text, int wrapwidth,
                                           Qt::LayoutDirection direction)
{
    // Enough for a page's header and footer.
    constexpr size_t kept = 16;
    std::optional<QFont> current; // made only for a text that was laid out before
    const auto found = std::find_if(m_laid.begin(), m_laid.end(), [&](const Laid &laid) {
        if (laid.text != text || laid.wrapwidth != wrapwidth || laid.direction != direction)
            return false;
        if (!current)
            current = font();
        return laid.font == *current;
    });
    if (found != m_laid.end()) {
        std::rotate(found, found + 1, m_laid.end());
        return m_laid.back().glyphs;
    }
    if (m_laid.size() == kept)
        m_laid.erase(m_laid.begin());
    m_laid.push_back({text, font(), wrapwidth, direction, layout(text, wrapwidth, direction)});
    return m_laid.back().glyphs;
}

PrintGlyphs QtPrintSurface::layout(const QString &text, int wrapwidth,
                                   Qt::LayoutDirection direction) const
{
    QTextLayout layout(text, font());
    // Its glyphs are read after the layout: kept, they are not made twice.
    layout.setCacheEnabled(true);
    QTextOption option;
    option.setTextDirection(direction);
    // A layout of its own takes the alignment as it is, not as leading.
    option.setAlignment(direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    option.setWrapMode(wrapwidth > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                     : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal top = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(wrapwidth > 0 ? wrapwidth : 1e6);
        line.setPosition(QPointF(0, top));
        top += line.height();
    }
    layout.endLayout();
    PrintGlyphs glyphs;
    if (layout.lineCount() == 0)
        return glyphs;
    const QTextLine first = layout.lineAt(0);
    // The first line stands on the baseline.
    glyphs.origin = QPointF(
        leading(first, 0, first.textLength(), direction, oneway(text, direction)), first.ascent());
    glyphs.runs = layout.glyphRuns();
    return glyphs;
}

void QtPrintSurface::DrawPicture(const PrintPicture &picture, int x, int y)
{
    if (!picture.drawing) {
        m_painter->drawImage(QPoint(x, y), picture.image);
        return;
    }
    m_painter->save();
    picture.drawing(*m_painter, QPoint(x, y));
    m_painter->restore();
}

void QtPrintSurface::NextPage()
{
    m_printer->newPage();
}
