// Printing a script in two columns.
#include "editor/printing.h"

#include "foundation/scriptglobals.h"
#include "platform/dialogs.h"
#include "platform/printing.h"
#include "script/eventboxes.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace {

constexpr int band = 50;          // height of the header and footer bands
constexpr int smallestheader = 7; // the size a header line may shrink to
const QColor bandgrey(0xBB, 0xBB, 0xBB);

QString shortdatetime(const QDateTime &when)
{
    const QLocale locale = QLocale::system();
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(when.time(), QLocale::ShortFormat);
}

} // namespace

// An event tag of the line being printed, with its left-column content.
struct PrintRun::Tag {
    int position = 0;
    const PrintText *field = nullptr;
};

PrintRun::PrintRun(const PrintSource &source, const PrinterSetup &setup, PrintSurface &surface,
                   int mode, const QDateTime &start)
    : boxpicture([view = source.viewtype](const QString &record, int width) {
          // Drawn on the page, so that it prints as sharp as the text.
          return PrintPicture(scriptglobals::boxsize(width, record, view),
                              [record, width, view](QPainter &painter, const QPoint &at) {
                                  QImage unused;
                                  scriptglobals::buildpicture(unused, width, record, &painter,
                                                              at.x(), at.y(), view);
                              });
      }),
      m_source(source), m_surface(surface), m_mode(mode), m_date(shortdatetime(start)),
      m_pageleft(0), m_pagetop(0), m_width(setup.PrintableWidth()),
      m_height(setup.PrintableHeight()), m_font(source.column->TextFont()),
      m_size(source.column->TextSize())
{
}

PrintRun::~PrintRun() = default;

// The page is laid out within the printable area, whose corner is the
// surface's origin: nothing falls in margins a printer cannot reach, and the
// columns keep their distance whatever margins the page setup has.

// The body runs from the baseline of its first line to the top of the footer
// band; lines and left-column content end above the band.
int PrintRun::bodytop() const
{
    return band + 1 + 30 - m_pagetop;
}

int PrintRun::footertop() const
{
    return m_height - band - m_pagetop;
}

// Compared with distances below the body top.
int PrintRun::bodylimit() const
{
    return footertop() - bodytop();
}

int PrintRun::rightx() const
{
    return m_source.splitter - m_pageleft + 10;
}

int PrintRun::leftwidth() const
{
    return m_source.splitter - 10 + m_pageleft;
}

void PrintRun::run()
{
    // A copy laid out at the print width; the window on screen is not touched.
    m_right = std::make_unique<PrintText>(*m_source.column, m_width - m_source.splitter - 15,
                                          m_font, m_size);
    m_surface.setTextFont(m_font);
    m_surface.setBold(true);
    m_header = {fitheader(m_source.title + QLatin1Char(' '), 14, -m_pagetop + 14),
                fitheader(m_source.timing, 12, -m_pagetop + 2 * 12 + 7),
                fitheader(m_date, 12, -m_pagetop + 3 * 12 + 7)};
    m_surface.setTextSize(m_size);
    m_linespacing = m_surface.LineSpacing();
    m_ascent = m_surface.TextAscent();
    m_surface.setTextSize(24);
    m_more = marker(QStringLiteral("( MORE - MORE )"));
    m_done = marker(QStringLiteral("###### DONE ######"));
    while (!m_alldone)
        printpage();
}

void PrintRun::printpage()
{
    PrintSurface &g = m_surface;
    m_lineoffset = 0;
    m_lefty = 0;

    g.setTextFont(m_font);
    g.setBold(true);
    g.setForeColor(bandgrey);
    g.FillRect(-m_pageleft, -m_pagetop, m_width, band);
    g.setForeColor(Qt::white);
    for (const HeaderLine &line : std::as_const(m_header)) {
        g.setTextSize(line.size);
        g.DrawString(line.text, 10 - m_pageleft, line.baseline);
    }

    g.setTextSize(m_size);
    g.setForeColor(Qt::black);
    m_pagedone = false;
    while (!m_pagedone)
        printline();

    g.setForeColor(bandgrey);
    g.FillRect(-m_pageleft, footertop(), m_width, band);
    g.setForeColor(Qt::white);
    g.setTextSize(12);
    g.DrawString(QStringLiteral("PAGE ") + QString::number(m_page), 10 - m_pageleft,
                 footertop() + 12);
    // A print stopped short is not marked done.
    if (!m_stopped) {
        g.setTextSize(24);
        const Marker &marker = m_alldone ? m_done : m_more;
        g.DrawString(marker.text, marker.x, footertop() + 24);
        g.setForeColor(Qt::black);
        g.DrawString(marker.text, marker.x + 2, footertop() + 26);
    }
    ++m_page;
    if (!m_alldone)
        g.NextPage();
}

PrintRun::Marker PrintRun::marker(const QString &text)
{
    // In a wide font the marker would run off the paper: it then ends short
    // of the paper's right edge.
    return {text, qMin(m_width - 300, m_width - m_pageleft - 10 - m_surface.StringWidth(text) - 2)};
}

PrintRun::HeaderLine PrintRun::fitheader(const QString &text, int size, int baseline)
{
    PrintSurface &g = m_surface;
    const int room = m_width - 2 * 10;
    g.setTextSize(size);
    while (g.TextSize() > smallestheader && g.StringWidth(text) > room)
        g.setTextSize(g.TextSize() - 1);
    return {g.ElidedText(text, room), int(g.TextSize()), baseline};
}

void PrintRun::printline()
{
    PrintSurface &g = m_surface;
    const VovuRudirLine range = m_right->LineRangeAtIndex(m_lineindex);
    QList<Tag> tags;
    int end = range.EndPos;
    switch (placetags(range, tags, end)) {
    case Placing::Fits:
        break;
    case Placing::Moves:
        // The whole line starts the next page.
        m_pagedone = true;
        return;
    case Placing::TooTall:
        m_pagedone = true;
        m_alldone = true;
        m_stopped = true;
        Dialogs::current().msgBox(
            QStringLiteral("You have a set of items in the left hand column that is too large to "
                           "fit on a page... please break them up and try printing again"));
        break;
    }

    const int baseline = bodytop() + m_lineoffset;
    // Text and pictures stand where the window's layout puts them: lines
    // keep its alignment, and a paragraph its direction.
    const Qt::LayoutDirection direction = m_right->DirectionAt(range.StartPos);
    QString pending;
    int from = range.StartPos; // where the pending text starts
    const auto flush = [&](int to) {
        if (!pending.isEmpty()) {
            const PrintText::Piece piece = m_right->textPiece(from, to, pending);
            g.DrawString(pending, rightx() + piece.leading, baseline, 0, direction,
                         piece.glyphs ? &*piece.glyphs : nullptr);
            pending.clear();
        }
    };
    int tallest = 0; // of the tag pictures on the line
    qsizetype next = 0;
    for (int p = range.StartPos; p < end; ++p) {
        if (next < tags.size() && tags.at(next).position == p) {
            flush(p);
            m_lefty = qMax(m_lefty, baseline);
            m_lefty = copyleft(*tags.at(next).field, m_lefty, true);
            const PrintPicture &picture = m_right->ObjectAtOffset(p)->picture;
            g.DrawPicture(picture, rightx() + m_right->Span(p, p + 1).first, baseline - m_ascent);
            tallest = qMax(tallest, picture.height());
            from = p + 1;
            ++next;
            continue;
        }
        collect(pending, m_right->Char(p));
    }
    flush(end);

    // Lines advance by the font's line spacing, so that descenders and the
    // pictures of the next line keep clear of each other; a tag picture
    // taller than that would reach into the next line.
    m_lineoffset += qMax(m_mode * m_linespacing, tallest);
    ++m_lineindex;
    if (m_lineindex >= m_right->LineCount()) {
        m_pagedone = true;
        m_alldone = true;
    }
    if (bodylimit() < m_lineoffset + m_mode * m_linespacing)
        m_pagedone = true;
}

// Every event tag of the line needs its left-column content below it on this
// page, stacked under the content already printed beside earlier lines;
// otherwise the whole line moves to the next page. Content that cannot fit
// even at the top of a page stops the print at its tag (end).
PrintRun::Placing PrintRun::placetags(const VovuRudirLine &range, QList<Tag> &tags, int &end)
{
    const int baseline = bodytop() + m_lineoffset;
    int lefty = m_lefty;
    for (const int p : m_right->objectsIn(range.StartPos, range.EndPos)) {
        const PrintText::Object *obj = m_right->ObjectAtOffset(p);
        if (obj->attribute.isEmpty())
            continue;
        scriptglobals::consoleit(2, QStringLiteral("PrintLField Width at Start ") +
                                        QString::number(leftwidth()));
        // A line's tags each have a field of their own; the lines after
        // fill the same fields again.
        if (m_fields.size() <= size_t(tags.size()))
            m_fields.push_back(
                std::make_unique<PrintText>(QString(), leftwidth(), m_font, m_size, boxpicture));
        PrintText &field = *m_fields.at(size_t(tags.size()));
        field.setRecord(obj->attribute);
        const int start = qMax(lefty, baseline);
        const int extent = copyleft(field, start, false) - start;
        // Printed lines may take more room than the field shows.
        const int height = qMax(field.Height() + 30, extent);
        if (start - bodytop() + height >= bodylimit()) {
            if (height < bodylimit() && m_lineoffset > 0)
                return Placing::Moves;
            end = p;
            return Placing::TooTall;
        }
        lefty = start + extent;
        tags.append({p, &field});
    }
    return Placing::Fits;
}

int PrintRun::copyleft(const PrintText &field, int y, bool draw)
{
    PrintSurface &g = m_surface;
    const int left = -m_pageleft;
    QString pending;
    int from = 0; // where the pending text starts
    const auto flush = [&](int to) {
        if (draw) {
            const PrintText::Piece piece = field.textPiece(from, to, pending);
            g.DrawString(pending, left + piece.leading, y, field.Width(), field.DirectionAt(from),
                         piece.glyphs ? &*piece.glyphs : nullptr);
        }
        pending.clear();
    };
    for (int line = 0; line < qMax(1, field.LineCount()); ++line) {
        const VovuRudirLine range = field.LineRangeAtIndex(line);
        if (draw)
            scriptglobals::consoleit(2, QStringLiteral("PrintLField Line Length ") +
                                            QString::number(range.EndPos - range.StartPos) +
                                            QStringLiteral(" Field Width ") +
                                            QString::number(field.Width()));
        from = range.StartPos;
        for (int p = range.StartPos; p < range.EndPos; ++p) {
            const PrintText::Object *box = field.ObjectAtOffset(p);
            if (!box) {
                collect(pending, field.Char(p));
                continue;
            }
            if (!pending.isEmpty()) {
                flush(p);
                if (draw)
                    scriptglobals::consoleit(2, QStringLiteral("PrintLField Width at Print ") +
                                                    QString::number(field.Width()));
            }
            if (draw)
                g.DrawPicture(box->picture, left, y - m_ascent);
            y += box->picture.height();
            from = p + 1;
        }
        if (!pending.isEmpty()) {
            flush(range.EndPos);
            y += m_mode * m_linespacing;
        }
    }
    return y;
}

// What a character of either column adds to the text being collected: line
// ends print as nothing, a backspace as five blanks.
void PrintRun::collect(QString &pending, QChar c)
{
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == QLatin1Char('\n') ||
        c == QChar::ObjectReplacementCharacter)
        return;
    if (c == QChar(8))
        pending += QStringLiteral("     ");
    else
        pending += c;
}

QString pdfsuggestion(const PrintSource &source)
{
    if (!source.path.isEmpty()) {
        const QFileInfo script(source.path);
        return script.dir().filePath(script.completeBaseName() + QStringLiteral(".pdf"));
    }
    const QString folder =
        QDir(scriptglobals::defscriptfolder).exists() && !scriptglobals::defscriptfolder.isEmpty()
            ? scriptglobals::defscriptfolder
            : QDir::homePath();
    // A title may hold characters a file name cannot.
    QString name = source.title.trimmed();
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    if (name.isEmpty())
        name = QStringLiteral("Untitled");
    return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

void printscript(const PrintSource &source, int mode)
{
    const QDateTime start = QDateTime::currentDateTime();
    std::optional<PrinterSetup> &setup = scriptglobals::myprintersetup;
    if (!setup)
        setup = Printing::current().NewPrinterSetup();
    const std::unique_ptr<PrintSurface> surface =
        Printing::current().OpenPrinterDialog(*setup, pdfsuggestion(source));
    if (!surface)
        return;
    PrintRun(source, *setup, *surface, mode, start).run();
}
