#pragma once

#include "platform/printsurface.h"
#include "textcontrol/vovurudir.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <QTextObjectInterface>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>

class QTextDocument;
class QTextLayout;

// Text laid out at a width for printing, away from any window: a copy of a
// right column, or the left-column content of one event tag, all of it in
// the one bold font and size it prints in. Positions, lines and objects read
// as they do in the styled-text control.
class PrintText : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    struct Object {
        QString attribute;
        PrintPicture picture;
    };
    using BoxPicture = std::function<PrintPicture(const QString &record, int width)>;

    // A copy of the column's text and inline objects, laid out at the width
    // in the font at the size, whatever fonts and sizes its text has.
    PrintText(const VovuRudir &column, int width, const QString &font, int size);
    // A tag record's left-column content as a left field shows it at the
    // width: its text runs in the font at the size, each event record as its
    // event box. A record that does not parse gives no content.
    PrintText(const QString &tagrecord, int width, const QString &font, int size,
              const BoxPicture &boxpicture);
    ~PrintText() override;
    // Another tag record's content in place of the content it had, so that
    // one field serves many tags.
    void setRecord(const QString &tagrecord);

    int LineCount() const;
    VovuRudirLine LineRangeAtIndex(int line) const;
    // The inline object at the position, or nullptr.
    const Object *ObjectAtOffset(int position) const;
    // The positions of the inline objects from one position up to another,
    // in order.
    std::span<const int> objectsIn(int from, int to) const;
    QChar Char(int position) const;
    // The left and right ends of the characters from one position up to
    // another on one line, from the text's left edge, where the window's
    // alignment and direction put them.
    std::pair<int, int> Span(int from, int to) const;
    // The characters from one position up to another on one line, drawn as
    // the text: the side where it starts, as Span gives it (its left end
    // when it runs left to right, else its right end), and the glyphs the
    // layout placed for them, their origin on that side before it was
    // rounded; none where drawing them would not draw the text as a layout
    // of it alone would (the stretch holds other characters, a tab, a soft
    // hyphen, or a justified line's widened spaces).
    struct Piece {
        int leading = 0;
        std::optional<PrintGlyphs> glyphs;
    };
    Piece textPiece(int from, int to, const QString &text) const;
    // The direction the paragraph at the position runs in.
    Qt::LayoutDirection DirectionAt(int position) const;
    // The content height, margins included.
    int Height() const;
    int Width() const { return m_width; }

    QSizeF intrinsicSize(QTextDocument *doc, int posInDocument, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int posInDocument,
                    const QTextFormat &format) override;

private:
    // The content of a tag record, as the constructor for one says.
    void fill(const QString &tagrecord);
    // Lays the document out at the width, then reads its lines.
    void layout();
    void readlines();
    // A laid-out line: its characters, the layout of its paragraph and where
    // that starts, and how the paragraph runs.
    struct Line {
        VovuRudirLine range;
        const QTextLayout *layout = nullptr;
        int index = 0; // in the paragraph's layout
        int paragraph = 0;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        bool oneway = true; // see PrintSurface::oneway
        bool justified = false;
    };
    // The line the position is on, or nullptr.
    const Line *lineat(int position) const;

    std::unique_ptr<QTextDocument> m_document;
    QHash<int, Object> m_objects; // by position
    QList<int> m_objectsat;       // their positions, in order
    QList<Line> m_lines;
    QString m_text; // the document's characters, by position
    int m_width = 0;
    // Of a tag record's content.
    QString m_font;
    int m_size = 0;
    BoxPicture m_boxpicture;
};
