#include "script/scriptdocument.h"

#include "platform/debuglog.h"
#include "script/insertion.h"
#include "script/scriptformat.h"
#include "script/xmlhelpers.h"

#include <QAbstractTextDocumentLayout>
#include <QAbstractUndoItem>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QPainter>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int ObjectType = QTextFormat::UserObject + 1;
constexpr int IdProperty = QTextFormat::UserProperty + 1;

// Text as it goes out: every line end is LF.
QString withlf(QString text)
{
    // Both separators found by one fast search each; a text without any is
    // not detached.
    for (const QChar separator : {QChar(QChar::ParagraphSeparator), QChar(QChar::LineSeparator)}) {
        qsizetype at = QStringView(text).indexOf(separator);
        if (at < 0)
            continue;
        QChar *const chars = text.data();
        for (; at >= 0; at = QStringView(text).indexOf(separator, at + 1))
            chars[at] = QLatin1Char('\n');
    }
    return text;
}

// Whether the text may hold a character that plain text does not take as
// it is: a line or paragraph separator, an object character, or one that a
// script file cannot hold (a control character, or one from the surrogates
// up, most of which it can). Most text holds none: it is told in one pass,
// eight characters at a time, and goes in without a copy.
bool holdsspecial(QStringView text)
{
    const auto special = [](char16_t c) {
        return c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
               c == QChar::ObjectReplacementCharacter ||
               (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c >= 0xd800;
    };
    const char16_t *at = text.utf16();
    const char16_t *const end = at + text.size();
#if defined(__SSE2__)
    // The two separators differ only in their lowest bit.
    const __m128i pairbits = _mm_set1_epi16(qint16(0xfffe));
    const __m128i separator = _mm_set1_epi16(qint16(QChar::LineSeparator));
    const __m128i object = _mm_set1_epi16(qint16(QChar::ObjectReplacementCharacter));
    // Compared as signed numbers, characters shifted by 0x8000 keep their order.
    const __m128i shift = _mm_set1_epi16(qint16(0x8000));
    const __m128i belowspace = _mm_set1_epi16(qint16(0x8020));
    const __m128i belowsurrogates = _mm_set1_epi16(qint16(0xd800 - 0x8000 - 1));
    const __m128i tab = _mm_set1_epi16('\t');
    const __m128i lf = _mm_set1_epi16('\n');
    const __m128i cr = _mm_set1_epi16('\r');
    for (; end - at >= 8; at += 8) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
        const __m128i shifted = _mm_xor_si128(chars, shift);
        const __m128i spaces =
            _mm_or_si128(_mm_cmpeq_epi16(chars, tab),
                         _mm_or_si128(_mm_cmpeq_epi16(chars, lf), _mm_cmpeq_epi16(chars, cr)));
        const __m128i controls = _mm_andnot_si128(spaces, _mm_cmplt_epi16(shifted, belowspace));
        const __m128i found =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(_mm_and_si128(chars, pairbits), separator),
                                      _mm_cmpeq_epi16(chars, object)),
                         _mm_or_si128(controls, _mm_cmpgt_epi16(shifted, belowsurrogates)));
        if (_mm_movemask_epi8(found))
            return true;
    }
#endif
    return std::any_of(at, end, special);
}

QStringList &fontnames()
{
    static QStringList names;
    return names;
}

QString fontname(int id)
{
    return fontnames().value(id - 1);
}

struct Alignment {
    const char *name;
    Qt::Alignment flag;
};
constexpr Alignment alignments[] = {
    {"left", Qt::AlignLeft},
    {"cent", Qt::AlignHCenter},
    {"rght", Qt::AlignRight},
    {"full", Qt::AlignJustify},
};

// Whether a record change can change the tag's kind: not when only its
// notes changed. A type element written otherwise, or none, is told by a
// parse of the events.
bool eventschange(const QString &before, const QString &record)
{
    const QStringView kind = scriptformat::recordkindtext(record);
    if (!kind.isEmpty() && kind == scriptformat::recordkindtext(before))
        return false;
    return scriptformat::recordevents(record) != scriptformat::recordevents(before);
}

} // namespace

int WGFontID(const QString &name)
{
    QStringList &names = fontnames();
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    }
    names.append(name);
    return int(names.size());
}

// ---------------------------------------------------------------------------

bool VovuRudirObject::isNull() const
{
    return !m_owner || !m_owner->m_objects.contains(m_id);
}

int VovuRudirObject::Offset() const
{
    return m_owner ? m_owner->positionof(m_id) : -1;
}

QString VovuRudirObject::Attribute() const
{
    return m_owner ? m_owner->attributeof(m_id) : QString();
}

void VovuRudirObject::setAttribute(const QString &attribute)
{
    store(attribute, XmlNode());
}

void VovuRudirObject::setAttribute(const XmlNode &parsed)
{
    store(QString(), parsed);
}

void VovuRudirObject::store(const QString &attribute, const XmlNode &parsed)
{
    if (!m_owner)
        return;
    const auto data = m_owner->m_objects.find(m_id);
    if (data != m_owner->m_objects.end()) {
        data->attribute = attribute;
        data->parsed = parsed;
        if (!parsed.isNull())
            m_owner->queuewrite(m_id);
    }
}

QImage VovuRudirObject::Picture() const
{
    if (!m_owner)
        return QImage();
    const auto data = m_owner->m_objects.constFind(m_id);
    return data == m_owner->m_objects.cend() ? QImage() : data->picture;
}

void VovuRudirObject::setPicture(const QImage &picture)
{
    if (!m_owner)
        return;
    const auto data = m_owner->m_objects.find(m_id);
    if (data == m_owner->m_objects.end())
        return;
    data->picture = picture;
    const int position = Offset();
    if (position >= 0)
        m_owner->markContentsDirty(position, 1);
}

// ---------------------------------------------------------------------------

// A record change in the document's own undo history, so that undo takes
// text edits and record changes back in the order they were made.
class RecordStep : public QAbstractUndoItem
{
public:
    RecordStep(ScriptDocument *document, int id, const QString &before, const QString &after)
        : m_document(document), m_id(id), m_before(before), m_after(after)
    {
    }
    ~RecordStep() override
    {
        if (m_document && m_document->m_typing == this)
            m_document->m_typing = nullptr;
    }
    void undo() override { m_document->applyrecord(m_id, m_before); }
    void redo() override { m_document->applyrecord(m_id, m_after); }

    int id() const { return m_id; }
    void setafter(const QString &after) { m_after = after; }

private:
    QPointer<ScriptDocument> m_document;
    int m_id;
    QString m_before;
    QString m_after;
};

ScriptDocument::ScriptDocument(QObject *parent) : QTextDocument(parent)
{
    // Sizes are pixel sizes everywhere, so a text size reads from the start.
    QFont font = defaultFont();
    font.setPixelSize(QFontInfo(font).pixelSize());
    setDefaultFont(font);
    documentLayout()->registerHandler(ObjectType, this);

    // Only a change that removed or reformatted text of a document that held
    // some can have taken an object out. A fill of an empty document reports
    // its one paragraph end as removed, for the format it gave it.
    connect(this, &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        const bool hadtext = characterCount() - added + removed > 1;
        if (!isUndoRedoEnabled() && removed > 0 && hadtext)
            queueforget();
    });
    const auto whenhistoryempties = [this](bool available) {
        if (!available)
            queueforget();
    };
    connect(this, &QTextDocument::undoAvailable, this, whenhistoryempties);
    connect(this, &QTextDocument::redoAvailable, this, whenhistoryempties);
}

QString ScriptDocument::Text() const
{
    return withlf(toRawText());
}

int ScriptDocument::Length() const
{
    return characterCount() - 1;
}

QString ScriptDocument::TextRange(int start, int length) const
{
    return withlf(RangeCursor(start, length).selectedText());
}

QTextCursor ScriptDocument::RangeCursor(int start, int length) const
{
    QTextCursor cursor(const_cast<ScriptDocument *>(this));
    const int from = qBound(0, start, Length());
    cursor.setPosition(from);
    cursor.setPosition(qBound(from, from + length, Length()), QTextCursor::KeepAnchor);
    return cursor;
}

void ScriptDocument::InsertPlain(QTextCursor &cursor, const QString &text)
{
    QTextCharFormat typing = cursor.charFormat();
    InsertPlain(cursor, text, typing);
}

void ScriptDocument::InsertPlain(QTextCursor &cursor, const QString &text, QTextCharFormat &typing)
{
    QString plain = text;
    if (holdsspecial(text)) {
        plain = scriptglobals::striplowascii(withlf(text));
        plain.remove(QChar::ObjectReplacementCharacter);
    }
    // Typed text is no object, whatever the text before it is.
    if (typing.hasProperty(QTextFormat::ObjectType))
        typing.clearProperty(QTextFormat::ObjectType);
    cursor.insertText(plain, typing);
    // What went in is what the cursor has before it; when nothing did, only
    // the document can tell what a selection removed left there.
    if (plain.isEmpty())
        typing = cursor.charFormat();
}

QTextCharFormat ScriptDocument::CharStyle(const QString &selector, const QVariant &value)
{
    const QString tag = selector.toLower();
    QTextCharFormat format;
    if (tag == QLatin1String("ftid"))
        format.setFontFamilies(QStringList{fontname(value.toInt())});
    else if (tag == QLatin1String("font"))
        format.setFontFamilies(QStringList{value.toString()});
    else if (tag == QLatin1String("ptsz"))
        format.setProperty(QTextFormat::FontPixelSize, value.toInt());
    else if (tag == QLatin1String("bold"))
        format.setFontWeight(value.toBool() ? QFont::Bold : QFont::Normal);
    return format;
}

QTextBlockFormat ScriptDocument::ParagraphStyle(const QString &alignment)
{
    QTextBlockFormat format;
    format.setAlignment(Qt::AlignLeft);
    for (const Alignment &a : alignments) {
        if (alignment.compare(QLatin1String(a.name), Qt::CaseInsensitive) == 0)
            format.setAlignment(a.flag);
    }
    return format;
}

QString ScriptDocument::AlignmentName(Qt::Alignment alignment)
{
    for (const Alignment &a : alignments) {
        if (alignment & a.flag)
            return QLatin1String(a.name);
    }
    return QStringLiteral("left");
}

void ScriptDocument::setTextFont(const QString &name)
{
    m_fontgiven = true;
    if (name == defaultFont().family())
        return;
    QFont font = defaultFont();
    font.setFamily(name);
    setDefaultFont(font);
}

void ScriptDocument::setTextSize(int pixels)
{
    m_fontgiven = true;
    if (pixels == defaultFont().pixelSize())
        return;
    QFont font = defaultFont();
    font.setPixelSize(pixels);
    setDefaultFont(font);
}

VovuRudirObject ScriptDocument::InsertObject(QTextCursor &cursor, const QImage &picture)
{
    QTextCharFormat typing = cursor.charFormat();
    return InsertObject(cursor, picture, typing);
}

VovuRudirObject ScriptDocument::InsertObject(QTextCursor &cursor, const QImage &picture,
                                             QTextCharFormat &typing)
{
    const int id = m_nextid++;
    m_objects.insert(id, {QString(), XmlNode(), picture});
    typing.setObjectType(ObjectType);
    typing.setProperty(IdProperty, id);
    static const QString mark(QChar::ObjectReplacementCharacter);
    cursor.insertText(mark, typing);
    return VovuRudirObject(this, id);
}

int ScriptDocument::GetObjectCount() const
{
    return int(placedobjects().size());
}

VovuRudirObject ScriptDocument::GetObject(int index) const
{
    const QList<Placed> placed = placedobjects();
    if (index < 0 || index >= placed.size())
        return {};
    return VovuRudirObject(this, placed.at(index).id);
}

VovuRudirObject ScriptDocument::FindNextObject(int position) const
{
    const QList<Placed> next = placedobjects(qMax(0, position + 1), 1);
    return next.isEmpty() ? VovuRudirObject() : VovuRudirObject(this, next.first().id);
}

VovuRudirObject ScriptDocument::ObjectAtOffset(int position) const
{
    if (position < 0)
        return {};
    const QList<Placed> next = placedobjects(position, 1);
    if (next.isEmpty() || next.first().position != position)
        return {};
    return VovuRudirObject(this, next.first().id);
}

QList<ScriptDocument::PlacedObject> ScriptDocument::ObjectsInOrder(int from, int to) const
{
    // Over most of a long text (a whole script as it is opened), a search of
    // the text for object characters passes the plain runs without asking
    // each of them its format; the copy of the text that takes is worth it
    // only when the stretch is most of the text.
    constexpr int longstretch = 4096;
    const int stretch = (to < 0 ? characterCount() : to) - qMax(0, from);
    if (stretch > longstretch && 2 * stretch > characterCount() && !m_objects.isEmpty())
        return ObjectsInOrder(toRawText(), from, to);
    QList<PlacedObject> objects;
    for (const Placed &placed : placedobjects(from, -1, to))
        objects.append({placed.position, VovuRudirObject(this, placed.id)});
    return objects;
}

QList<ScriptDocument::PlacedObject> ScriptDocument::ObjectsInOrder(QStringView text, int from,
                                                                   int to) const
{
    QList<PlacedObject> objects;
    if (m_objects.isEmpty())
        return objects;
    const qsizetype end = to < 0 ? text.size() : qMin(qsizetype(to), text.size());
    // Only U+FFFC can be an object; its format, in the fragments of its own
    // block, tells whether it is one. Fragments are looked at once each.
    QTextBlock block;
    QTextBlock::iterator fragment;
    for (qsizetype at = text.indexOf(QChar::ObjectReplacementCharacter, qMax(0, from));
         at >= 0 && at < end; at = text.indexOf(QChar::ObjectReplacementCharacter, at + 1)) {
        const int position = int(at);
        if (!block.isValid() || position >= block.position() + block.length()) {
            block = findBlock(position);
            fragment = block.begin();
        }
        while (!fragment.atEnd() &&
               fragment.fragment().position() + fragment.fragment().length() <= position)
            ++fragment;
        if (fragment.atEnd())
            continue;
        const QTextCharFormat format = fragment.fragment().charFormat();
        if (format.objectType() != ObjectType)
            continue;
        const int id = format.intProperty(IdProperty);
        objects.append({position, VovuRudirObject(this, id)});
        m_positionhints.insert(id, position);
    }
    return objects;
}

void ScriptDocument::setRecord(const VovuRudirObject &object, const QString &record,
                               RecordEdit edit)
{
    if (object.m_owner != this || !m_objects.contains(object.m_id))
        return;
    // An object taken out of the text and kept only for redo: a record
    // change now would clear that redo and be written nowhere.
    const int position = positionof(object.m_id);
    if (position < 0) {
        DebugLog::write(QStringLiteral("Record of an object not in the text left unchanged"));
        return;
    }
    const QString before = attributeof(object.m_id);
    if (before == record)
        return;
    // After a save the step before marks the saved state: typing must not
    // change what it holds.
    const bool joins = edit == RecordEdit::Typing && m_typing && m_typing->id() == object.m_id &&
                       isModified() && availableUndoSteps() == m_typingsteps &&
                       availableRedoSteps() == 0;
    if (joins) {
        m_typing->setafter(record);
        applyrecord(object.m_id, record);
        return;
    }
    const bool eventschanged = applyrecord(object.m_id, record);
    // Inside an edit block the step counts as an edit, so the modified state
    // and the history's signals follow it as they follow typing; the tag's
    // paragraph changes in the same step.
    QTextCursor block(this);
    block.beginEditBlock();
    // A file keeps no alignment: a tag alone in its paragraph is drawn as
    // reading the script again will draw it.
    if (eventschanged) {
        QTextCursor tag(this);
        tag.setPosition(position);
        scriptglobals::alignlonetag(tag, record);
    }
    RecordStep *step = nullptr;
    if (isUndoRedoEnabled()) {
        step = new RecordStep(this, object.m_id, before, record);
        appendUndoItem(step);
    }
    block.endEditBlock();
    if (!step)
        return;
    m_typing = edit == RecordEdit::Typing ? step : nullptr;
    m_typingsteps = availableUndoSteps();
}

bool ScriptDocument::applyrecord(int id, const QString &record)
{
    const auto data = m_objects.find(id);
    if (data == m_objects.end())
        return false;
    const QString before = attributeof(id);
    data->attribute = record;
    const VovuRudirObject object(this, id);
    const bool changed = eventschange(before, record);
    if (changed)
        followkind(object);
    emit recordChanged(object, before);
    return changed;
}

void ScriptDocument::followkind(VovuRudirObject object)
{
    const QString record = object.Attribute();
    // The tag shows its first event's kind, as it will when the script is
    // read again.
    const QImage picture = scriptglobals::tagpicturefor(record);
    if (picture.isNull() || picture.cacheKey() == object.Picture().cacheKey())
        return;
    object.setPicture(picture);
    emit pictureChanged(object);
}

void ScriptDocument::setFilePath(const QString &path)
{
    if (path == m_filepath)
        return;
    m_filepath = path;
    m_filestamp = {};
    emit filePathChanged(path);
}

bool ScriptDocument::fileChangedOnDisk() const
{
    if (m_filestamp.isNull())
        return false;
    const UserFile::Stamp now = UserFile::stamp(m_filepath);
    return !now.isNull() && now != m_filestamp;
}

QSizeF ScriptDocument::intrinsicSize(QTextDocument *, int posInDocument, const QTextFormat &format)
{
    const auto data = m_objects.constFind(format.intProperty(IdProperty));
    if (data == m_objects.cend())
        return QSizeF();
    const QSizeF size(data->picture.size());
    // Qt counts an object's height into a line it tries the object on even
    // when the object does not fit there and goes to the next line: the last
    // text line before a tall box grew, its words standing lower than the
    // lines above. Qt asks for the size on each line it tries the object on,
    // so a line that cannot take it gets it flat, and its own line whole.
    if (breaksbefore(posInDocument, size.width()))
        return QSizeF(size.width(), 0);
    return size;
}

bool ScriptDocument::breaksbefore(int position, qreal width) const
{
    const QTextBlock block = findBlock(position);
    const QTextLayout *layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return false;
    const QTextOption::WrapMode wrap = layout->textOption().wrapMode();
    if (wrap == QTextOption::NoWrap || wrap == QTextOption::ManualWrap)
        return false;
    // Only the last line can still be filling; an object on a line already
    // laid out is inside that line's range.
    const QTextLine line = layout->lineAt(layout->lineCount() - 1);
    const int end = line.textStart() + line.textLength();
    return line.textLength() > 0 && position - block.position() >= end &&
           width > line.width() - line.naturalTextWidth();
}

void ScriptDocument::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int,
                                const QTextFormat &format)
{
    const auto data = m_objects.constFind(format.intProperty(IdProperty));
    if (data != m_objects.cend() && !data->picture.isNull())
        painter->drawImage(rect, data->picture);
}

QList<ScriptDocument::Placed> ScriptDocument::placedobjects(int from, int limit, int to) const
{
    QList<Placed> placed;
    // Every object in the text has its values here: with none, there is no
    // need to walk a text that may be very long.
    if (m_objects.isEmpty())
        return placed;
    for (QTextBlock block = findBlock(qMax(0, from)); block.isValid(); block = block.next()) {
        if (to >= 0 && block.position() >= to)
            break;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.objectType() != ObjectType)
                continue;
            const int id = format.intProperty(IdProperty);
            const QString text = fragment.text();
            for (qsizetype i = 0; i < text.size(); ++i) {
                const int position = fragment.position() + int(i);
                if (to >= 0 && position >= to)
                    return placed;
                if (position < from || text.at(i) != QChar::ObjectReplacementCharacter)
                    continue;
                placed.append({position, id});
                m_positionhints.insert(id, position);
                if (placed.size() == limit)
                    return placed;
            }
        }
    }
    return placed;
}

int ScriptDocument::positionof(int id) const
{
    // Walks that go together (the layout pass, store, copy) ask for the same
    // objects between edits: the position last seen is checked first.
    const int hint = m_positionhints.value(id, -1);
    if (hint >= 0) {
        const QList<Placed> at = placedobjects(hint, 1);
        if (!at.isEmpty() && at.first().position == hint && at.first().id == id)
            return hint;
    }
    for (const Placed &p : placedobjects()) {
        if (p.id == id)
            return p.position;
    }
    return -1;
}

QString ScriptDocument::attributeof(int id) const
{
    const auto data = m_objects.constFind(id);
    if (data == m_objects.cend())
        return QString();
    if (!data->parsed.isNull()) {
        data->attribute = data->parsed.toString();
        data->parsed = XmlNode(); // the parsed tree goes with its last waiting attribute
    }
    return data->attribute;
}

// A record waiting as parsed keeps the whole parsed file alive. Once the
// window shows, the waiting records are written out a few milliseconds at a
// time from the event loop, and the file's tree goes with the last of them.
void ScriptDocument::holdwrites(bool held)
{
    m_writesheld = held;
    if (!held && !m_parsedwaiting.isEmpty())
        queuewrite(m_parsedwaiting.takeLast());
}

void ScriptDocument::queuewrite(int id)
{
    m_parsedwaiting.append(id);
    if (m_writequeued || m_writesheld)
        return;
    m_writequeued = true;
    QMetaObject::invokeMethod(this, &ScriptDocument::writewaiting, Qt::QueuedConnection);
}

void ScriptDocument::writewaiting()
{
    m_writequeued = false;
    if (m_writesheld)
        return;
    QElapsedTimer spent;
    spent.start();
    while (!m_parsedwaiting.isEmpty() && spent.elapsed() < 4)
        attributeof(m_parsedwaiting.takeLast());
    if (m_parsedwaiting.isEmpty()) {
        m_parsedwaiting.squeeze();
        return;
    }
    m_writequeued = true;
    QMetaObject::invokeMethod(this, &ScriptDocument::writewaiting, Qt::QueuedConnection);
}

// Once neither undo nor redo can bring an object back, its values can go. The
// check runs from the event loop: the history signals come in the middle of
// edits, before an object being inserted is in the text. With no objects
// there is nothing to forget: a new window clears the history of its setup.
void ScriptDocument::queueforget()
{
    if (m_forgetqueued || m_objects.isEmpty())
        return;
    m_forgetqueued = true;
    QMetaObject::invokeMethod(this, &ScriptDocument::forgetunreachable, Qt::QueuedConnection);
}

void ScriptDocument::forgetunreachable()
{
    m_forgetqueued = false;
    if (isUndoAvailable() || isRedoAvailable())
        return;
    // Looking only at the text's U+FFFC characters costs far less than a
    // walk over every fragment's format, in a check that follows every fill.
    QSet<int> placed;
    for (const PlacedObject &p : ObjectsInOrder(toRawText(), 0, -1))
        placed.insert(p.object.m_id);
    for (auto it = m_objects.begin(); it != m_objects.end();) {
        if (placed.contains(it.key())) {
            ++it;
        } else {
            m_positionhints.remove(it.key());
            it = m_objects.erase(it);
        }
    }
}
