/*
 * Builds the help window: a fixed-size dialog holding a single read-only plain-text field filled
 * with the built-in help text. instance and showwindow both go through the onewindow templates
 * rather than constructing the dialog themselves. The constructor only lays out and fills the
 * field; showing the window is left to showwindow.
 */
#include "shell/helpwin.h"

#include "windowing/onewindow.h"

#include <QApplication>
#include <QPlainTextEdit>

namespace {

// The whole help, set into the field once; paragraphs are separated by blank lines, and the long
// ones are broken by the field's wrapping rather than by line ends in the text.
const QString helptext = QStringLiteral(
    "Tarvo Script Help (alpha, very quick and dirty)\n"
    "\n"
    "Tarvo Script writes two-column television scripts. The words to be spoken go in the right "
    "(audio) column; the pictures and other events that go with them are described in the left "
    "(video) column.\n"
    "\n"
    "Getting started: just type your script in the right column. To add an event, click its "
    "button in the toolbar. SOT, for example, places an SOT event in the script and creates the "
    "matching event in the left column. You can type notes in the left field beside it. "
    "Right-click the event in the left column to choose its video clip; the other inserts let "
    "you fill in their contents in the same way. Rest the mouse on an insert button to see a "
    "short description of it.\n"
    "\n"
    "Sub-events: besides typed text, you can insert further FONT and BOX (Graphic) events into "
    "the left column after a main event. They become \"sub\" events of it: a package with four "
    "fonts, for example. Only FONT and BOX can be inserted there, since a V/O inside another V/O "
    "makes no sense.\n"
    "\n"
    "Note: deleting an event in the right column deletes its events in the left column, and "
    "cutting, copying and pasting events in the right column carries their left-column events "
    "along.\n"
    "\n"
    "Timing: Tarvo Script keeps a word count, the reading time, the video time and the total "
    "time. The video time counts only PKG and SOT events, because the time of a V/O follows from "
    "the words of the script.\n"
    "\n"
    "\n"
    "Summary of commands:\n"
    "\n"
    "Enter (on the keypad) or Ctrl+Return: opens the list of events at the caret; in a left "
    "field it offers FONT and Graphic.\n"
    "\n"
    "In that list: Up and Down move, Return or a double-click inserts the event, Escape or a "
    "click elsewhere closes the list.\n"
    "\n"
    "Right-click in the right column: a menu of the events; in a left field, beside its events: "
    "FONT and Graphic.\n"
    "\n"
    "Click on an event (a right-column tag or a left-column event): moves the caret past it.\n"
    "\n"
    "Right-click or Alt-click on a left-column event: edits the event. Shift-click edits it too, "
    "except on a video event that has a clip.\n"
    "\n"
    "Shift-click on a left-column video event (V/O, SOT, PKG) that has a clip: opens the clip in a "
    "small preview window.\n"
    "\n"
    "View Thumbs in the Options menu: shows or hides the poster frames of the clips in the "
    "script. To choose the frame shown, edit the event.\n"
    "\n");

} // namespace

helpwin *helpwin::instance()
{
    return onewindow<helpwin>();
}

helpwin *helpwin::showwindow()
{
    return showonewindow<helpwin>();
}

helpwin::helpwin()
{
    setWindowTitle(QStringLiteral("Help"));
    // The window is 300 by 300 pixels, and the field below is placed inside it by hand with no
    // layout.
    makefixedwindow(this, 300, 300);

    auto *text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("EditField1"));
    // Starting at 3 and 288 wide, the field ends at 291, which leaves a 9-pixel margin on the
    // right and bottom of the window.
    text->setGeometry(3, 3, 288, 288);
    text->setReadOnly(true);
    // Tab moves the focus on instead of staying in the field.
    text->setTabChangesFocus(true);
    // Wrapping at the widget's width, together with the horizontal bar turned off, means the text
    // only ever scrolls vertically.
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The application font is copied and shrunk to 10 pixels, so the help keeps the platform's
    // family but has a fixed small size whatever the system's point size.
    QFont font = QApplication::font();
    font.setPixelSize(10);
    text->setFont(font);
    // Base and text colours are set explicitly, so the help stays black on white whatever the
    // application palette is.
    QPalette colours = text->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    text->setPalette(colours);
    text->setPlainText(helptext);
}
