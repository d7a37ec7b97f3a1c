#pragma once

#include <Qt>
#include <functional>

// The live state of the modifier keys (Option is Alt here). Tests put their
// own state in place, since an offscreen platform has no keyboard to ask.
namespace Keyboard {

Qt::KeyboardModifiers modifiers();
bool OptionKey();
bool ShiftKey();

using Source = std::function<Qt::KeyboardModifiers()>;
// Replaces where the state comes from; an empty source asks the platform.
void setSource(Source source);

} // namespace Keyboard
