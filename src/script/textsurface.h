#pragma once

#include <QImage>
#include <QString>
#include <QTextFormat>

#include <optional>

class QTextCursor;
class QTextDocument;
class XmlNode;

// What the script model does at a cursor of a script document when it
// inserts: into the right column's document or a left field's.
namespace scriptglobals {

class TypingStyle;

// Replaces the selection with the text; the cursor ends after it.
void puttext(QTextCursor &cursor, const QString &text);
// The same as one of a run of insertions at the cursor.
void puttext(QTextCursor &cursor, const QString &text, TypingStyle &style);
// Replaces the selection with an inline picture whose attribute is the text,
// unchanged. The document is filling meanwhile and not afterwards, whatever
// it was before, so what an insertion puts after its picture counts as typing.
void putpictstring(QTextCursor &cursor, const QString &attribute, const QImage &picture);
// The same as one of a run of insertions at the cursor.
void putpictstring(QTextCursor &cursor, const QString &attribute, const QImage &picture,
                   TypingStyle &style);
// The same with the attribute as parsed (VovuRudirObject::setAttribute).
void putpictstring(QTextCursor &cursor, const XmlNode &attribute, const QImage &picture,
                   TypingStyle &style);

// The typing style of inserted text: the document's font by id and size
// (the defaults while a document has been given no font), not bold. Merged
// into a selection, if there is one.
QTextCharFormat shortresetformat(const QTextDocument *document);
// The short reset's style with the font also by name.
QTextCharFormat fullresetformat(const QTextDocument *document);
// The short reset at the cursor.
void shortreset(QTextCursor &cursor);
// The full reset at the cursor; a document not yet given a font gets the
// default font and size.
void fullreset(QTextCursor &cursor);

// The typing style of a run of insertions at one cursor. What is put in at
// the end of the text keeps its style for what follows, so the run skips a
// reset the style already has and knows the cursor's character format
// without asking the document: each is a format look-up, thousands in an
// opened script.
class TypingStyle
{
public:
    void shortreset(QTextCursor &cursor);
    void fullreset(QTextCursor &cursor);
    // The cursor's character format, as QTextCursor::charFormat() gives it;
    // an insertion leaves in it what the cursor has before it afterwards.
    QTextCharFormat &typing(const QTextCursor &cursor);
    // After something was put in at the cursor: anywhere but at the end of
    // the text, the style is that of the text that follows.
    void inserted(const QTextCursor &cursor);
    // After a line end was put in at the cursor: at the end of the text, the
    // cursor's paragraph is the run's own, which puts no soft line end in.
    void paragraphbegun() { m_ownparagraph = m_atend; }
    bool ownparagraph() const { return m_ownparagraph; }
    // The format of the cursor's paragraph, as QTextCursor::blockFormat()
    // gives it; a line end of inserted text keeps it for the new paragraph.
    QTextBlockFormat paragraph(const QTextCursor &cursor);
    // After the cursor's paragraph was given the format.
    void paragraphformat(const QTextBlockFormat &format) { m_paragraph = format; }

private:
    void reset(QTextCursor &cursor, bool full);

    bool m_short = false; // the short reset's style is held
    bool m_full = false;  // ... the full reset's
    bool m_endknown = false;
    bool m_atend = false; // the cursor is at the end of the text
    bool m_ownparagraph = false;
    std::optional<QTextCharFormat> m_typing;
    std::optional<QTextBlockFormat> m_paragraph;
};

} // namespace scriptglobals
