#pragma once

class QWidget;

// Gives the keyboard back to the window a dialog or the prompter was opened
// from, once that closed, unless the user went to another window meanwhile.
// A window manager would hand it back; without one the window stays inactive,
// its focused field without the keyboard, until clicked.
void returnKeyboard(QWidget *window, const QWidget *closed);
