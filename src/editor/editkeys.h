#pragma once

// The text control knows more keys for the Edit commands than the menus show
// (Shift+Insert, Ctrl+Insert, Shift+Delete and the like), and a menu shortcut
// whose item is disabled reaches the control too. In the fields of a document
// window these keys choose the menu's Edit items instead, so the control's
// own clipboard and undo never act there: its clipboard carries no event
// tags.
namespace editkeys {

// Puts the routing in place for the whole program; later calls do nothing.
void install();

} // namespace editkeys
