#pragma once
// What the fuzz targets that read a script share: the application they run
// in, set up as the program's start-up sets it up, and the script's bytes
// parsed as opening a file parses them.

#include "foundation/scriptglobals.h"
#include "platform/dialogs.h"
#include "platform/fontsubstitutes.h"
#include "platform/xmldom.h"
#include "script/tagpictures.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <cstdint>
#include <optional>

// An offscreen application (a QGuiApplication unless the target names a
// class of its own) with the preference defaults, the tag pictures and
// dialogs that never wait for a click.
template <typename Application = QGuiApplication> inline void startfuzzapplication(const char *name)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static QByteArray program(name);
    static char *argv[] = {program.data(), nullptr};
    // Never destroyed: libFuzzer ends a run with exit(), by when Qt's own
    // statics (the font cache, the current GL context) may be gone, and the
    // application's teardown would meet them through any window still open.
    static Application *app = new Application(argc, argv);
    Q_UNUSED(app);
    // Thousands of broken thumbnails a second are no news.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio.jpeg=false"));
    FontSubstitutes::install();
    scriptglobals::deffont = QStringLiteral("Geneva");
    scriptglobals::deffontsize = 16;
    scriptglobals::buildtagpics();
    static SilentDialogs dialogs;
    Dialogs::setCurrent(&dialogs);
}

// The input as a parsed script, or nothing when opening would refuse it.
inline std::optional<XmlDocument> parsefuzzinput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        return XmlDocument::parseBytes(bytes);
    } catch (const XmlException &) {
        return std::nullopt;
    }
}

// What the program's event loop does between two files.
inline void settlefuzzapplication()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
