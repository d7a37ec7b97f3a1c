#pragma once
// The benchmark script (benchmodel.h) and the way a window opens it.
#include "benchmodel.h"
#include "editor/docwin.h"
#include "editor/qzwg.h"
#include "editor/scriptfiles.h"
#include "platform/pngiconstyle.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>

namespace benchscript {

inline docwin *windowshowing(const QString &path)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<docwin *>(widget);
        if (window && window->filepath() == path)
            return window;
    }
    return nullptr;
}

// What a show posts (layouts, the first paint) delivered, without the idle
// steps in which a text layout goes on past the first screen: they run on a
// 10 ms timer, so under callgrind, which runs far slower than the clock,
// whether one comes due said more of the machine than of the program.
inline void firstview()
{
    class NoLayoutSteps : public QObject
    {
    public:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            return event->type() == QEvent::Timer &&
                   qobject_cast<QAbstractTextDocumentLayout *>(watched);
        }
    } filter;
    QApplication::instance()->installEventFilter(&filter);
    QApplication::processEvents();
    QApplication::instance()->removeEventFilter(&filter);
}

// What the user waits for: the file read and parsed, a new window filled,
// shown and laid out to its first view.
inline docwin *openwindow(const QString &path)
{
    scriptglobals::loadscript(path);
    firstview();
    return windowshowing(path);
}

inline void closewindow(docwin *window)
{
    delete window;
    QApplication::processEvents();
}

// What every benchmark program sets up before it runs: the program's style,
// the preference defaults without reading the user's preferences file, no
// dialog that waits, no debug log, and quiet about the offscreen platform's
// refusal to raise a window, which it says on every open.
class Program
{
public:
    Program(int &argc, char **argv) : m_app((offscreen(), argc), argv)
    {
        s_qtmessages = qInstallMessageHandler(quietraise);
        QApplication::setStyle(new PngIconStyle);
        setup(m_dialogs);
    }
    ~Program() { Dialogs::setCurrent(nullptr); }

private:
    static void quietraise(QtMsgType type, const QMessageLogContext &context,
                           const QString &message)
    {
        if (!message.contains(QLatin1String("does not support raise()")))
            s_qtmessages(type, context, message);
    }

    static inline QtMessageHandler s_qtmessages = nullptr;
    QApplication m_app;
    SilentDialogs m_dialogs;
};

} // namespace benchscript
