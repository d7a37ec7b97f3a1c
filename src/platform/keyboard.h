#pragma once

#include <QString>
#include <Qt>
#include <functional>

class QKeyEvent;

// The live state of the modifier keys (Option is Alt here). Tests put their
// own state in place, since an offscreen platform has no keyboard to ask.
namespace Keyboard {

Qt::KeyboardModifiers modifiers();
bool OptionKey();
bool ShiftKey();

// The one-character code of a typed key as the key handlers see it: 3 Enter
// (the keypad's, or Ctrl+Return on keyboards without one), 13 Return, 27
// Escape, 28 to 31 the arrows, and so on; the typed character otherwise.
// Empty for other Ctrl keys, which are menu shortcuts, not typing.
QString keycode(const QKeyEvent *event);

using Source = std::function<Qt::KeyboardModifiers()>;
// Replaces where the state comes from; an empty source asks the platform.
void setSource(Source source);

} // namespace Keyboard
