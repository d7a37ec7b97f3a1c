#include "editor/docwin.h"
#include "editor/scriptfiles.h"
#include "foundation/scriptglobals.h"
#include "platform/xmldom.h"
#include "support/fakedialogs.h"
#include "support/placeholdertags.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QtTest>

// Every input that once crashed, hung or broke an invariant of the script
// reader, with the hostile files kept beside them, opened as the user opens a
// file. Each ends either in the reading error and no window, or in a clean
// window bound to the file whose script can be saved again.
class TestScriptRegressions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void opens_data();
    void opens();

private:
    static docwin *windowshowing(const QString &path);
    QFileInfoList m_files;
};

void TestScriptRegressions::initTestCase()
{
    scriptglobals::deffont = QStringLiteral("Geneva");
    scriptglobals::deffontsize = 16;
    fillplaceholdertags();
    const QString folder = QFINDTESTDATA("../../fuzz/regressions/script");
    QVERIFY(!folder.isEmpty());
    m_files = QDir(folder).entryInfoList({QStringLiteral("*.tsc")}, QDir::Files, QDir::Name);
    QVERIFY(!m_files.isEmpty());
}

void TestScriptRegressions::opens_data()
{
    QTest::addColumn<QString>("path");
    for (const QFileInfo &info : std::as_const(m_files))
        QTest::newRow(qPrintable(info.fileName())) << info.absoluteFilePath();
}

void TestScriptRegressions::opens()
{
    QFETCH(QString, path);
    FakeDialogs dialogs;

    scriptglobals::loadscript(path);
    QCoreApplication::processEvents();
    docwin *window = windowshowing(path);
    const auto closed = qScopeGuard([window] { delete window; });

    QVERIFY2(dialogs.boxes.isEmpty(), qPrintable(dialogs.boxes.join(QLatin1Char('\n'))));
    // Paragraphs too long are broken as the script opens, which it says.
    const bool broken = !dialogs.messages.isEmpty() &&
                        dialogs.messages.first().title == QStringLiteral("Script Open");
    if (!dialogs.messages.isEmpty() && !broken) {
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.first().title, QStringLiteral("Error Reading Script"));
        QVERIFY(!window);
        return;
    }
    QVERIFY(dialogs.messages.size() <= 1);
    QVERIFY(window);
    QCOMPARE(window->Title(), QFileInfo(path).fileName());
    QCOMPARE(window->script()->isModified(), broken);
    const QString saved = scriptglobals::rendertobuffer(window);
    try {
        XmlDocument::parse(saved);
    } catch (const XmlException &e) {
        QFAIL(qPrintable(QStringLiteral("what opened does not save: ") + e.message));
    }
}

docwin *TestScriptRegressions::windowshowing(const QString &path)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<docwin *>(widget);
        if (window && window->filepath() == QFileInfo(path).absoluteFilePath())
            return window;
    }
    return nullptr;
}

QTEST_MAIN(TestScriptRegressions)
#include "tst_scriptregressions.moc"
