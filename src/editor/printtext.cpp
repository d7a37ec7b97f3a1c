/*
 * Builds a text document away from any window and lays it out at a fixed width. It is either a
 * copy of a column's text, with every run forced into one bold print family and pixel size, or a
 * tag record's body, with each event record as a one-character box object. After layout, readlines
 * stores each laid line's character range, paragraph layout, direction and justification in
 * m_lines, and the raw text in m_text. Span, textPiece and DirectionAt then find a position's line
 * by binary search over those ranges. Inline objects sit in m_objects by position, with
 * m_objectsat listing those positions for objectsIn. The class is also the layout's object
 * handler: it gives sizes from the stored pictures and draws nothing.
 */
#include "editor/printtext.h"

#include "platform/xmldom.h"
#include "script/scriptformat.h"
#include "script/tagpictures.h"

#include <QAbstractTextDocumentLayout>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>

namespace {

// The object type given to the replacement character that stands for each event record; it is
// registered with the layout so the layout asks intrinsicSize for that character's size.
constexpr int BoxObject = QTextFormat::UserObject + 1;

QFont printfont(const QString &family, int size)
{
    QFont font;
    font.setFamily(family);
    // A size of zero or less becomes 1 pixel; the character formats below clamp the same way, so
    // the default font and the runs agree.
    font.setPixelSize(qMax(1, size));
    font.setBold(true);
    return font;
}

} // namespace

PrintText::PrintText(const VovuRudir &column, int width, const QString &font, int size)
    : m_document(std::make_unique<QTextDocument>()), m_width(width)
{
    // A copy made in one pass: paragraph by paragraph, each run of text in
    // its own format with the print's font put over it.
    const QTextDocument &source = *column.document();
    m_document->setUndoRedoEnabled(false);
    m_document->rootFrame()->setFrameFormat(source.rootFrame()->frameFormat());
    m_document->setDefaultTextOption(source.defaultTextOption());
    m_document->setIndentWidth(source.indentWidth());
    // Lines break where the text that is drawn needs: everything prints in
    // the one bold font and size, whatever the text was typed in.
    m_document->setDefaultFont(printfont(font, size));
    QTextCharFormat print;
    print.setFontFamilies({font});
    print.setProperty(QTextFormat::FontPixelSize, qMax(1, size));
    print.setFontWeight(QFont::Bold);
    QSet<int> types; // of the inline objects
    QTextCursor copy(m_document.get());
    copy.beginEditBlock();
    for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
        // A new document already has one block, so the first source block's formats are set on it
        // in place; inserting a block for every later one keeps block positions equal to the
        // source's.
        if (block == source.begin()) {
            copy.setBlockFormat(block.blockFormat());
            copy.setBlockCharFormat(block.charFormat());
        } else {
            copy.insertBlock(block.blockFormat(), block.charFormat());
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            // Only the object types actually seen get a handler registered below.
            if (format.objectType() != QTextFormat::NoObject)
                types.insert(format.objectType());
            // The fragment's own point size goes so that only the print's pixel size sets the
            // size; the merge lays the print's family, size and weight over the rest, keeping
            // properties such as the object type.
            format.clearProperty(QTextFormat::FontPointSize);
            format.merge(print);
            copy.insertText(fragment.text(), format);
        }
    }
    copy.endEditBlock();

    // Keyed by the image's cache key, so tags sharing one picture compute tagdrawing once.
    QHash<qint64, PrintPicture::Drawing> drawings; // tags of a kind share its picture
    for (VovuRudirObject obj = column.FindNextObject(-1); !obj.isNull();
         obj = column.FindNextObject(obj.Offset())) {
        const QImage picture = obj.Picture();
        auto drawing = drawings.constFind(picture.cacheKey());
        if (drawing == drawings.constEnd())
            drawing = drawings.insert(picture.cacheKey(), scriptglobals::tagdrawing(picture));
        m_objects.insert(obj.Offset(), {obj.Attribute(), PrintPicture(picture, *drawing)});
        m_objectsat.append(obj.Offset());
    }
    // A copy draws nothing of its objects until told their sizes.
    for (const int type : std::as_const(types))
        m_document->documentLayout()->registerHandler(type, this);
    layout();
}

PrintText::PrintText(const QString &tagrecord, int width, const QString &font, int size,
                     const BoxPicture &boxpicture)
    : m_document(std::make_unique<QTextDocument>()), m_width(width), m_font(font), m_size(size),
      m_boxpicture(boxpicture)
{
    m_document->setDefaultFont(printfont(font, size));
    m_document->setDocumentMargin(3);
    m_document->setTextWidth(width);
    // Made before the content goes in, in one edit, the document's layout
    // lays it out once, at the width.
    m_document->documentLayout()->registerHandler(BoxObject, this);
    setRecord(tagrecord);
}

void PrintText::setRecord(const QString &tagrecord)
{
    // An empty m_lines means the constructor's first call, with nothing yet to clear.
    if (!m_lines.isEmpty()) {
        m_document->clear();
        m_objects.clear();
        m_objectsat.clear();
        m_lines.clear();
    }
    fill(tagrecord);
    readlines();
}

void PrintText::fill(const QString &tagrecord)
{
    XmlNode root;
    try {
        // A record that does not parse leaves the document empty, and readlines still reads its
        // one empty paragraph.
        root = XmlDocument::parse(tagrecord).documentElement();
    } catch (const XmlException &) {
        return;
    }
    QTextCharFormat text;
    text.setFontFamilies({m_font});
    text.setProperty(QTextFormat::FontPixelSize, qMax(1, m_size));
    text.setFontWeight(QFont::Bold);
    QTextCharFormat box = text;
    box.setObjectType(BoxObject);
    QTextCursor cursor(m_document.get());
    cursor.beginEditBlock();
    for (const scriptformat::BodyItem &item : scriptformat::readbody(root)) {
        if (item.kind == scriptformat::BodyItem::Run) {
            QString run = item.text;
            // In this document that character marks a box only, so a stray one in a run would ask
            // intrinsicSize about a position with no entry.
            run.remove(QChar::ObjectReplacementCharacter);
            cursor.insertText(run, text);
        } else {
            const QString record = item.record.toString();
            // Keyed by the position the replacement character is about to take, which is the
            // posInDocument that intrinsicSize later receives.
            m_objects.insert(cursor.position(), {record, m_boxpicture(record, m_width - 5)});
            m_objectsat.append(cursor.position());
            cursor.insertText(QString(QChar::ObjectReplacementCharacter), box);
        }
    }
    cursor.endEditBlock();
}

PrintText::~PrintText() = default;

void PrintText::layout()
{
    // Every line is measured and drawn after the layout: each paragraph
    // keeps the glyphs it was shaped into rather than shaping them again.
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
    // Setting the width makes the document lay its content out again, now with caching on.
    m_document->setTextWidth(m_width);
    readlines();
}

void PrintText::readlines()
{
    QAbstractTextDocumentLayout *layout = m_document->documentLayout();
    layout->blockBoundingRect(m_document->lastBlock()); // lays everything out
    // The raw text keeps each paragraph end as one separator character, so m_text's indexes are
    // document positions up to the last paragraph's end.
    m_text = m_document->toRawText();
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        Line line;
        line.layout = block.layout();
        line.paragraph = block.position();
        line.direction = block.textDirection();
        line.oneway = PrintSurface::oneway(
            QStringView(m_text).mid(line.paragraph, block.length() - 1), line.direction);
        line.justified = block.blockFormat().alignment() & Qt::AlignJustify;
        for (line.index = 0; line.index < line.layout->lineCount(); ++line.index) {
            const QTextLine laid = line.layout->lineAt(line.index);
            // Line positions are paragraph-relative in the layout. For a paragraph at 10 whose
            // last line has textStart 8 and length 5, the range is 18 to 23, becoming 24 below if
            // another paragraph follows.
            line.range.StartPos = line.paragraph + laid.textStart();
            line.range.EndPos = line.range.StartPos + laid.textLength();
            if (line.index == line.layout->lineCount() - 1 && block.next().isValid())
                ++line.range.EndPos; // the paragraph's line end
            // Lines are appended in document order with rising StartPos, which lineat's
            // upper_bound depends on.
            m_lines.append(line);
        }
    }
}

int PrintText::LineCount() const
{
    return int(m_lines.size());
}

VovuRudirLine PrintText::LineRangeAtIndex(int line) const
{
    if (line >= 0 && line < m_lines.size())
        return m_lines.at(line).range;
    // An index out of range gives an empty range at the document's end: for one paragraph "abc",
    // characterCount is 4, giving {3, 3}.
    const int end = m_document->characterCount() - 1;
    return {end, end};
}

const PrintText::Object *PrintText::ObjectAtOffset(int position) const
{
    const auto found = m_objects.constFind(position);
    // The pointer is into m_objects and lasts only until setRecord clears it.
    return found == m_objects.constEnd() ? nullptr : &*found;
}

std::span<const int> PrintText::objectsIn(int from, int to) const
{
    // Half-open: with objects at 2, 7 and 9, objectsIn(2, 9) gives 2 and 7.
    const auto first = std::lower_bound(m_objectsat.cbegin(), m_objectsat.cend(), from);
    return {first, std::lower_bound(first, m_objectsat.cend(), to)};
}

QChar PrintText::Char(int position) const
{
    // The last paragraph's end is not among the characters kept.
    return position >= 0 && position < m_text.size() ? m_text.at(position)
                                                     : m_document->characterAt(position);
}

const PrintText::Line *PrintText::lineat(int position) const
{
    // The first line starting after the position is found; the one before it holds the position.
    // With lines starting at 0, 12 and 30, position 12 gives the line at 12. A position before 0
    // gives nullptr, and one past the end gives the last line.
    const auto after =
        std::upper_bound(m_lines.cbegin(), m_lines.cend(), position,
                         [](int at, const Line &line) { return at < line.range.StartPos; });
    return after == m_lines.cbegin() ? nullptr : &*(after - 1);
}

std::pair<int, int> PrintText::Span(int from, int to) const
{
    const Line *line = lineat(from);
    if (!line)
        return {0, 0};
    const auto [left, right] =
        PrintSurface::span(line->layout->lineAt(line->index), from - line->paragraph,
                           to - line->paragraph, line->oneway);
    return {qRound(left), qRound(right)};
}

PrintText::Piece PrintText::textPiece(int from, int to, const QString &text) const
{
    const Line *line = lineat(from);
    if (!line)
        return {};
    const QTextLine laid = line->layout->lineAt(line->index);
    const qreal leading = PrintSurface::leading(laid, from - line->paragraph, to - line->paragraph,
                                                line->direction, line->oneway);
    // The leading side is given even when the glyphs are withheld below.
    Piece piece{qRound(leading), std::nullopt};
    // A tab's stop and a soft hyphen's showing depend on where the line
    // starts and breaks, which differ when the text is laid out alone.
    if (line->justified || text.contains(QLatin1Char('\t')) || text.contains(QChar::SoftHyphen))
        return piece;
    QStringView held = QStringView(m_text).mid(from, to - from);
    // The caller's text carries no trailing separators, so they are dropped before comparing;
    // glyphs are given only when the text matches the stored characters exactly.
    while (!held.isEmpty() &&
           (held.back() == QChar::ParagraphSeparator || held.back() == QChar::LineSeparator))
        held.chop(1);
    if (held != text)
        return piece;
    const qreal baseline =
        laid.y() + laid.ascent() + (laid.leadingIncluded() ? qMax(qreal(0), laid.leading()) : 0);
    // The origin uses the unrounded leading, so the glyphs fall where the layout put them.
    piece.glyphs = PrintGlyphs{laid.glyphRuns(from - line->paragraph, int(held.size())),
                               QPointF(leading, baseline)};
    return piece;
}

Qt::LayoutDirection PrintText::DirectionAt(int position) const
{
    const Line *line = lineat(position);
    // A position before the first line falls back to its block's own direction.
    return line ? line->direction : m_document->findBlock(position).textDirection();
}

int PrintText::Height() const
{
    // Rounded up so the whole fractional height fits.
    return qCeil(m_document->documentLayout()->documentSize().height());
}

QSizeF PrintText::intrinsicSize(QTextDocument *, int posInDocument, const QTextFormat &)
{
    // A position with no entry gives a default Object's picture size.
    return QSizeF(m_objects.value(posInDocument).picture.size);
}

// Draws nothing; the layout reserves each object's space from intrinsicSize.
void PrintText::drawObject(QPainter *, const QRectF &, QTextDocument *, int, const QTextFormat &) {}
