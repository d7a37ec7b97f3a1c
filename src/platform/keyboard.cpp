#include "platform/keyboard.h"

#include <QGuiApplication>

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

void setSource(Source s)
{
    source() = std::move(s);
}

} // namespace Keyboard
