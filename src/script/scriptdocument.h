#pragma once

#include "platform/userfile.h"
#include "platform/xmldom.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QTextDocument>
#include <QTextObjectInterface>

class ScriptDocument;

// The number of a font name, given in the order names are first asked for,
// as the styled-text control's "ftid" style attribute carries it.
int WGFontID(const QString &name);

// A handle on one inline object of a script document: it reads and writes the
// object's current values, wherever the object stands in the text by then.
// The handle stays the same object across undo and redo; once the object can
// no longer come back, it reads as empty and ignores writes.
class VovuRudirObject
{
public:
    VovuRudirObject() = default;

    bool isNull() const;
    // The document the object belongs to (null for a null handle).
    ScriptDocument *document() const { return m_owner; }
    // The object's character position, or -1 while it is not in the text.
    int Offset() const;
    QString Attribute() const;
    // Sets the value without an undo step: for an object being built, or
    // for a document without history. A record of the script changes
    // through ScriptDocument::setRecord.
    void setAttribute(const QString &attribute);
    // The same with the attribute as parsed: its text form is written when
    // it is first read (an opened script has thousands, most not read soon).
    void setAttribute(const XmlNode &parsed);
    QImage Picture() const;
    void setPicture(const QImage &picture);

    bool operator==(const VovuRudirObject &other) const = default;
    friend size_t qHash(const VovuRudirObject &object, size_t seed = 0)
    {
        return qHashMulti(seed, object.m_owner.data(), object.m_id);
    }

private:
    friend class ScriptDocument;

    VovuRudirObject(const ScriptDocument *owner, int id)
        : m_owner(const_cast<ScriptDocument *>(owner)), m_id(id)
    {
    }
    // The attribute as text or, when that is null, as parsed.
    void store(const QString &attribute, const XmlNode &parsed);

    QPointer<ScriptDocument> m_owner;
    int m_id = 0;
};

// The text of a script column: plain styled text with inline picture objects
// (one U+FFFC each), UTF-16 positions and LF line ends. Each object carries an
// attribute (its record) and a picture, kept beside the text, while undo and
// redo of the text bring objects back with their values. The document draws
// its objects itself, so any number of views may show it.
//
// A right column's document is the script: its undo history is the window's
// one history, holding text edits and record changes (setRecord) alike, and
// its modified state follows that history, cleared where the script was last
// saved or opened.
class ScriptDocument : public QTextDocument, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    explicit ScriptDocument(QObject *parent = nullptr);

    // The whole text, line ends as LF.
    QString Text() const;
    int Length() const;
    // The text of a range, line ends as LF; the range is cut to the text.
    QString TextRange(int start, int length) const;
    // A cursor selecting the range, cut to the text.
    QTextCursor RangeCursor(int start, int length) const;
    // Inserts plain text at the cursor, replacing its selection, in the
    // cursor's character format: U+2028 and U+2029 become LF, U+FFFC is
    // dropped (it would read as an object without values), and so is every
    // character a script file cannot hold (striplowascii).
    void InsertPlain(QTextCursor &cursor, const QString &text);
    // The same in a typing format known to be the cursor's charFormat(): a
    // run of insertions at the end of a text knows it without a look-up in
    // the document for each. Afterwards it is the cursor's charFormat() if
    // the cursor is at the end of the text.
    void InsertPlain(QTextCursor &cursor, const QString &text, QTextCharFormat &typing);

    // The character format that sets a style attribute by four-letter
    // selector: "ftid" (font id, WGFontID), "font" (font name), "ptsz" (size
    // in pixels) or "bold" (Boolean); an empty format for any other selector.
    static QTextCharFormat CharStyle(const QString &selector, const QVariant &value);
    // The paragraph format of an alignment: "left", "cent", "rght" or "full"
    // (any case); anything else is left.
    static QTextBlockFormat ParagraphStyle(const QString &alignment);
    // The name of an alignment, as ParagraphStyle takes it.
    static QString AlignmentName(Qt::Alignment alignment);
    // The default font of the text: name and size in pixels. Setting the
    // font it has already changes nothing (a new one lays out all the text).
    void setTextFont(const QString &name);
    void setTextSize(int pixels);
    // Whether the text's font was set through these calls: a window's text
    // keeps the font it was given when the defaults change.
    bool hasTextFont() const { return m_fontgiven; }

    // An insertion is filling the document: the window that shows it leaves
    // its layout pass and its counts until the insertion ends.
    bool doinginsert() const { return m_filling; }
    // Marks a document, if any, as filling while it lives. Its end clears the
    // mark even inside an outer one, so that what an insertion puts after its
    // picture counts as typing.
    class Filling
    {
    public:
        explicit Filling(ScriptDocument *document) : m_document(document)
        {
            if (m_document)
                m_document->m_filling = true;
        }
        ~Filling()
        {
            if (m_document)
                m_document->m_filling = false;
        }
        Q_DISABLE_COPY_MOVE(Filling)

    private:
        QPointer<ScriptDocument> m_document;
    };

    // Inline objects, in text order from 0. InsertObject replaces the
    // cursor's selection with a new object in the cursor's character format.
    VovuRudirObject InsertObject(QTextCursor &cursor, const QImage &picture);
    // The same in a known typing format, as InsertPlain takes it.
    VovuRudirObject InsertObject(QTextCursor &cursor, const QImage &picture,
                                 QTextCharFormat &typing);
    int GetObjectCount() const;
    // The objects the document holds: every one in its text, and those out
    // of it that its history may bring back; counted without a walk.
    int heldObjectCount() const { return int(m_objects.size()); }
    VovuRudirObject GetObject(int index) const;
    // The first object whose position is greater than the one given (-1: the first).
    VovuRudirObject FindNextObject(int position) const;
    VovuRudirObject ObjectAtOffset(int position) const;
    struct PlacedObject {
        int position;
        VovuRudirObject object;
    };
    // Every object in [from, to) with its position, in text order, found in
    // one walk: for callers that visit them all, where FindNextObject and
    // Offset would walk again for each.
    QList<PlacedObject> ObjectsInOrder(int from = 0, int to = -1) const;
    // The same for a caller that holds the whole text (Text()): objects are
    // looked for only at its U+FFFC characters, not in every block.
    QList<PlacedObject> ObjectsInOrder(QStringView text, int from, int to) const;

    // How a record change joins the history: a step of its own, or typing
    // that joins the step before it while that is the last change of the same
    // object's record and nothing was saved since.
    enum class RecordEdit { Step, Typing };
    // Changes an object's record as one undoable step (or typing, as above)
    // and emits recordChanged; nothing happens when the record is the same,
    // or the object is not this document's or not in its text.
    void setRecord(const VovuRudirObject &object, const QString &record,
                   RecordEdit edit = RecordEdit::Step);
    // Ends the typing step: the next typed record change is a step of its
    // own, as when the user moves the caret between two stretches of typing.
    void endTypingStep() { m_typing = nullptr; }

    // The file the script was last opened from or saved to; empty when never.
    // A new path forgets the stamp of the file before it.
    QString filePath() const { return m_filepath; }
    void setFilePath(const QString &path);
    // Records the file at filePath() as the script just read or wrote it.
    void setFileStamp(const UserFile::Stamp &stamp) { m_filestamp = stamp; }
    // Whether another program changed the file since the script read or last
    // wrote it; false when the script never did, or the file is gone.
    bool fileChangedOnDisk() const;
    // Records read as parsed are written out from the event loop, a slice at
    // a time, to let the file's tree go. Held, they wait: a window holds them
    // until it has painted its first view, which the writing would delay.
    void holdwrites(bool held);

    // QTextObjectInterface: an object is drawn as its picture, at its size.
    QSizeF intrinsicSize(QTextDocument *doc, int posInDocument, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int posInDocument,
                    const QTextFormat &format) override;

signals:
    // The record of the object changed: by setRecord, or by undo or redo of
    // it; before is the record it had.
    void recordChanged(const VovuRudirObject &object, const QString &before);
    // A record change gave the object another picture, of another size: the
    // text moved with no edit that Qt reports.
    void pictureChanged(const VovuRudirObject &object);
    void filePathChanged(const QString &path);

private:
    friend class VovuRudirObject;
    friend class RecordStep;

    struct ObjectData {
        // Until it is first read, an attribute may wait as parsed.
        mutable QString attribute;
        mutable XmlNode parsed;
        QImage picture;
    };
    struct Placed {
        int position;
        int id;
    };

    // Objects in [from, to) (to -1: the end), in text order, at most limit of them.
    QList<Placed> placedobjects(int from = 0, int limit = -1, int to = -1) const;
    // Whether the line being laid out holds text before the object at the
    // position and too little room for an object this wide, so that it ends
    // before the object.
    bool breaksbefore(int position, qreal width) const;
    int positionof(int id) const;
    QString attributeof(int id) const;
    void queueforget();
    void queuewrite(int id);
    void writewaiting();
    void forgetunreachable();

    // Keyed by an id in the object's character format.
    QHash<int, ObjectData> m_objects;
    mutable QHash<int, int> m_positionhints; // id: where the object was last seen
    int m_nextid = 1;
    bool m_forgetqueued = false;
    QList<int> m_parsedwaiting; // ids whose record may still wait as parsed
    bool m_writequeued = false;
    bool m_writesheld = false;
    QString m_filepath;
    UserFile::Stamp m_filestamp;
    bool m_fontgiven = false;
    bool m_filling = false;
    // The typing step that later typing in the same record may join, with
    // the number of undo steps there were just after it.
    class RecordStep *m_typing = nullptr;
    int m_typingsteps = -1;
    // Gives the object the record; true when its events changed, not only
    // its notes.
    bool applyrecord(int id, const QString &record);
    // Gives a tag whose events changed the picture of its first event.
    void followkind(VovuRudirObject object);
};
