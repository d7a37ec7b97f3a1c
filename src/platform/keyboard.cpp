/*
 * Reads modifier state from a replaceable source or the platform, and turns key events into the
 * single-character codes the key handlers expect.
 */
#include "platform/keyboard.h"

#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>

namespace {

Keyboard::Source &source()
{
    static Keyboard::Source s;
    return s;
}

} // namespace

namespace Keyboard {

Qt::KeyboardModifiers modifiers()
{
    // An empty std::function tests false, so with no source set the platform is asked for the live
    // key state, not the last event's.
    return source() ? source()() : QGuiApplication::queryKeyboardModifiers();
}

bool OptionKey()
{
    return modifiers().testFlag(Qt::AltModifier);
}

bool ShiftKey()
{
    return modifiers().testFlag(Qt::ShiftModifier);
}

QString keycode(const QKeyEvent *event)
{
    static const QHash<int, char16_t> codes = {
        {Qt::Key_Enter, 3},     {Qt::Key_Return, 13},   {Qt::Key_Tab, 9},  {Qt::Key_Escape, 27},
        {Qt::Key_Left, 28},     {Qt::Key_Right, 29},    {Qt::Key_Up, 30},  {Qt::Key_Down, 31},
        {Qt::Key_Backspace, 8}, {Qt::Key_Delete, 127},  {Qt::Key_Home, 1}, {Qt::Key_End, 4},
        {Qt::Key_PageUp, 11},   {Qt::Key_PageDown, 12},
    };
    // Ctrl is checked before the table: Ctrl+Return gives the Enter code, and any other Ctrl
    // combination, even an arrow, gives empty.
    if (event->modifiers() & Qt::ControlModifier)
        return event->key() == Qt::Key_Return ? QString(QChar(3)) : QString();
    const auto code = codes.constFind(event->key());
    if (code != codes.constEnd())
        return QString(QChar(*code));
    // Keys outside the table give their first typed character; a key that types nothing, such as a
    // bare modifier, gives empty.
    return event->text().left(1);
}

void setSource(Source s)
{
    source() = std::move(s);
}

} // namespace Keyboard
