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

namespace {

constexpr int BoxObject = QTextFormat::UserObject + 1;

QFont printfont(const QString &family, int size)
{
    QFont font;
    font.setFamily(family);
    font.setPixelSize(qMax(1, size));
    font.setBold(true);
    return font;
}

} // namespace

PrintText::PrintText(const VovuRudir &column, int width, const QString &font, int size)
    : m_document(column.document()->clone()), m_width(width)
{
    m_document->setUndoRedoEnabled(false);
    // Lines break where the text that is drawn needs: everything prints in
    // the one bold font and size, whatever the text was typed in.
    m_document->setDefaultFont(printfont(font, size));
    QTextCharFormat print;
    print.setFontFamilies({font});
    print.setProperty(QTextFormat::FontPixelSize, qMax(1, size));
    print.setFontWeight(QFont::Bold);
    struct Span {
        int start;
        int end;
        QTextCharFormat format;
    };
    QList<Span> spans; // read first: setting a format joins fragments
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            format.clearProperty(QTextFormat::FontPointSize);
            format.merge(print);
            spans.append({fragment.position(), fragment.position() + fragment.length(), format});
        }
    }
    QTextCursor span(m_document.get());
    span.beginEditBlock();
    for (const Span &each : std::as_const(spans)) {
        span.setPosition(each.start);
        span.setPosition(each.end, QTextCursor::KeepAnchor);
        span.setCharFormat(each.format);
    }
    span.endEditBlock();

    for (VovuRudirObject obj = column.FindNextObject(-1); !obj.isNull();
         obj = column.FindNextObject(obj.Offset())) {
        const QImage picture = obj.Picture();
        m_objects.insert(obj.Offset(), {obj.Attribute(),
                                        PrintPicture(picture, scriptglobals::tagdrawing(picture))});
    }
    // A copy draws nothing of its objects until told their sizes.
    QSet<int> types;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const int type = it.fragment().charFormat().objectType();
            if (type != QTextFormat::NoObject && !types.contains(type)) {
                types.insert(type);
                m_document->documentLayout()->registerHandler(type, this);
            }
        }
    }
    layout();
}

PrintText::PrintText(const QString &tagrecord, int width, const QString &font, int size,
                     const BoxPicture &boxpicture)
    : m_document(std::make_unique<QTextDocument>()), m_width(width)
{
    m_document->setDefaultFont(printfont(font, size));
    m_document->setDocumentMargin(3);
    m_document->setTextWidth(width);
    // Made before the content goes in, in one edit, the document's layout
    // lays it out once, at the width.
    m_document->documentLayout()->registerHandler(BoxObject, this);
    fill(tagrecord, font, size, boxpicture);
    readlines();
}

void PrintText::fill(const QString &tagrecord, const QString &font, int size,
                     const BoxPicture &boxpicture)
{
    XmlNode root;
    try {
        root = XmlDocument::parse(tagrecord).documentElement();
    } catch (const XmlException &) {
        return;
    }
    QTextCharFormat text;
    text.setFontFamilies({font});
    text.setProperty(QTextFormat::FontPixelSize, qMax(1, size));
    text.setFontWeight(QFont::Bold);
    QTextCharFormat box = text;
    box.setObjectType(BoxObject);
    QTextCursor cursor(m_document.get());
    cursor.beginEditBlock();
    for (const scriptformat::BodyItem &item : scriptformat::readbody(root)) {
        if (item.kind == scriptformat::BodyItem::Run) {
            QString run = item.text;
            run.remove(QChar::ObjectReplacementCharacter);
            cursor.insertText(run, text);
        } else {
            const QString record = item.record.toString();
            m_objects.insert(cursor.position(), {record, boxpicture(record, m_width - 5)});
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
    m_document->setTextWidth(m_width);
    readlines();
}

void PrintText::readlines()
{
    QAbstractTextDocumentLayout *layout = m_document->documentLayout();
    layout->blockBoundingRect(m_document->lastBlock()); // lays everything out
    m_text = m_document->toRawText();
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        m_oneway.append(PrintSurface::oneway(
            QStringView(m_text).mid(block.position(), block.length() - 1), block.textDirection()));
        const QTextLayout *lines = block.layout();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            VovuRudirLine range;
            range.StartPos = block.position() + line.textStart();
            range.EndPos = range.StartPos + line.textLength();
            if (i == lines->lineCount() - 1 && block.next().isValid())
                ++range.EndPos; // the paragraph's line end
            m_lines.append(range);
        }
    }
}

int PrintText::LineCount() const
{
    return int(m_lines.size());
}

VovuRudirLine PrintText::LineRangeAtIndex(int line) const
{
    const int end = m_document->characterCount() - 1;
    return m_lines.value(line, {end, end});
}

const PrintText::Object *PrintText::ObjectAtOffset(int position) const
{
    const auto found = m_objects.constFind(position);
    return found == m_objects.constEnd() ? nullptr : &*found;
}

QChar PrintText::Char(int position) const
{
    // The last paragraph's end is not among the characters kept.
    return position >= 0 && position < m_text.size() ? m_text.at(position)
                                                     : m_document->characterAt(position);
}

PrintText::Stretch PrintText::stretch(int from, int to) const
{
    Stretch found;
    found.block = m_document->findBlock(from);
    const int start = found.block.position();
    found.line = found.block.layout()->lineForTextPosition(from - start);
    if (found.line.isValid())
        std::tie(found.left, found.right) = PrintSurface::span(
            found.line, from - start, to - start, m_oneway.value(found.block.blockNumber()));
    return found;
}

std::pair<int, int> PrintText::Span(int from, int to) const
{
    const Stretch found = stretch(from, to);
    return {qRound(found.left), qRound(found.right)};
}

PrintText::Piece PrintText::TextPiece(int from, int to, const QString &text) const
{
    const Stretch found = stretch(from, to);
    const bool rtl = found.block.textDirection() == Qt::RightToLeft;
    const qreal leading = rtl ? found.right : found.left;
    Piece piece{qRound(leading), std::nullopt};
    // A tab's stop and a soft hyphen's showing depend on where the line
    // starts and breaks, which differ when the text is laid out alone.
    if (!found.line.isValid() || found.block.blockFormat().alignment() & Qt::AlignJustify ||
        text.contains(QLatin1Char('\t')) || text.contains(QChar::SoftHyphen))
        return piece;
    QStringView held = QStringView(m_text).mid(from, to - from);
    while (!held.isEmpty() &&
           (held.back() == QChar::ParagraphSeparator || held.back() == QChar::LineSeparator))
        held.chop(1);
    if (held != text)
        return piece;
    const QTextLine &line = found.line;
    const qreal baseline =
        line.y() + line.ascent() + (line.leadingIncluded() ? qMax(qreal(0), line.leading()) : 0);
    piece.glyphs = PrintGlyphs{line.glyphRuns(from - found.block.position(), int(held.size())),
                               QPointF(leading, baseline)};
    return piece;
}

Qt::LayoutDirection PrintText::DirectionAt(int position) const
{
    return m_document->findBlock(position).textDirection();
}

int PrintText::Height() const
{
    return qCeil(m_document->documentLayout()->documentSize().height());
}

QSizeF PrintText::intrinsicSize(QTextDocument *, int posInDocument, const QTextFormat &)
{
    return QSizeF(m_objects.value(posInDocument).picture.size);
}

void PrintText::drawObject(QPainter *, const QRectF &, QTextDocument *, int, const QTextFormat &) {}
