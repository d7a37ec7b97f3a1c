#include "platform/printmodule/qtprintsurface.h"

#include <QPainter>
#include <QPrinter>
#include <QTextLayout>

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
                                Qt::LayoutDirection direction)
{
    QTextLayout layout(text, font());
    QTextOption option;
    option.setTextDirection(direction);
    // A layout of its own takes the alignment as it is, not as leading.
    option.setAlignment(direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    option.setWrapMode(wrapwidth > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                     : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal top = 0;
    bool first = true;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(wrapwidth > 0 ? wrapwidth : 1e6);
        if (first)
            top = baseline - line.ascent(); // the first line stands on the baseline
        first = false;
        line.setPosition(QPointF(0, top));
        top += line.height();
    }
    layout.endLayout();
    qreal leading = 0;
    if (layout.lineCount() > 0) {
        const QTextLine line = layout.lineAt(0);
        const auto [left, right] = span(line, 0, line.textLength());
        leading = direction == Qt::RightToLeft ? right : left;
    }
    m_painter->setPen(ForeColor());
    layout.draw(m_painter.get(), QPointF(x - leading, 0));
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
