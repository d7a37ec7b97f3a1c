/*
 * Runs the Enchant-backed checker against the zz dictionary. It covers loading by code, checking
 * and first suggestions, ignored words that last only as long as a checker, a language with no
 * dictionary, and the spelling drawer walking a document window. main sets XDG_CONFIG_HOME to a
 * temporary folder and hands its path to the test object. initTestCase then writes the dictionary
 * files there before any checker is made.
 */
#include "editor/docwin.h"
#include "editor/qzwg.h"
#include "editor/spellwin.h"
#include "foundation/scriptglobals.h"
#include "platform/folders.h"
#include "platform/spellchecker.h"
#include "script/tagpictures.h"
#include "support/fakedialogs.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

// The spell checker on the real Enchant, with a tiny Hunspell dictionary of
// its own in a throw-away configuration folder, where Enchant looks for the
// user's dictionaries. The language code "zz" belongs to no real dictionary.
class TestSpellChecker : public QObject
{
    Q_OBJECT
public:
    // config is the path of the QTemporaryDir in main, which outlives this object.
    explicit TestSpellChecker(const QString &config) : m_config(config) {}

private slots:
    void initTestCase();
    void loadsTheDictionary();
    void checksAndSuggests_data();
    void checksAndSuggests();
    void ignoreLastsForTheSessionOnly();
    void missingDictionary();
    void drawerOnTheRealChecker();

private:
    QStringList configfiles() const;
    // Root of the configuration folder; configfiles lists paths relative to it.
    QString m_config;
};

namespace {

// A failing QVERIFY returns only from this helper and marks the test failed; the caller goes on.
void writefile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

void TestSpellChecker::initTestCase()
{
    // Named zz_ZZ, so both the bare code zz and zz_ZZ find it, as loadsTheDictionary checks.
    const QString folder = m_config + "/enchant/hunspell";
    QVERIFY(QDir().mkpath(folder));
    // SET UTF-8 lets naïve in the word list read as one word; TRY lists the letters Hunspell tries
    // when building suggestions.
    writefile(folder + "/zz_ZZ.aff", "SET UTF-8\nTRY esianrtolcdugmphbyfvkwz'\n");
    // The first line is the word count Hunspell expects, six, then one word per line.
    writefile(folder + "/zz_ZZ.dic", "6\nhello\nworld\nscript\ncamera\nnews\nnaïve\n");
}

QStringList TestSpellChecker::configfiles() const
{
    QStringList files;
    // Walks all subfolders, dictionary files included, so the list changes only if something new
    // is written.
    QDirIterator it(m_config, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(m_config).relativeFilePath(it.next());
    // Sorted so two lists compare equal whatever order the iterator gave.
    files.sort();
    return files;
}

void TestSpellChecker::loadsTheDictionary()
{
    EnchantSpellChecker checker;
    // The tag is nonzero before any language is set, while no dictionary is loaded yet.
    QVERIFY(checker.Tag() != 0);
    QVERIFY(!checker.hasdictionary());
    checker.setlanguage("zz");
    QCOMPARE(checker.language(), QString("zz"));
    QVERIFY(checker.hasdictionary());
    checker.setlanguage("zz_ZZ");
    QVERIFY(checker.hasdictionary());
}

void TestSpellChecker::checksAndSuggests_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("firstguess");
    QTest::newRow("known") << "hello" << true << QString();
    QTest::newRow("known, capitalised") << "Hello" << true << QString();
    QTest::newRow("known, non-ASCII") << "naïve" << true << QString();
    QTest::newRow("swapped letters") << "wrold" << false << "world";
    QTest::newRow("missing letter") << "camra" << false << "camera";
    QTest::newRow("non-ASCII misspelled") << "naïvee" << false << "naïve";
}

void TestSpellChecker::checksAndSuggests()
{
    QFETCH(QString, word);
    QFETCH(bool, right);
    QFETCH(QString, firstguess);
    EnchantSpellChecker checker;
    checker.setlanguage("zz");
    // The capitalised row shows Hello passes with only hello in the list.
    QCOMPARE(checker.check(word), right);
    if (!right)
        QCOMPARE(checker.suggest(word).value(0), firstguess);
}

void TestSpellChecker::ignoreLastsForTheSessionOnly()
{
    // Snapshot taken before ignoring, to show ignoreWord writes nothing to the folder.
    const QStringList before = configfiles();
    {
        EnchantSpellChecker checker;
        checker.setlanguage("zz");
        QVERIFY(!checker.check("Tarvo"));
        checker.ignoreWord("Tarvo");
        QVERIFY(checker.check("Tarvo"));
        // Only the exact word is ignored; a near spelling still fails.
        QVERIFY(!checker.check("Travo"));
        checker.setlanguage("zz"); // as each check of the drawer does
        QVERIFY(checker.check("Tarvo"));
    }
    // A fresh checker does not know the word, so ignoring lives with the checker that was told.
    EnchantSpellChecker next;
    next.setlanguage("zz");
    QVERIFY(!next.check("Tarvo"));
    // Nothing reached the user's word lists.
    QCOMPARE(configfiles(), before);
}

void TestSpellChecker::missingDictionary()
{
    EnchantSpellChecker checker;
    checker.setlanguage("qq");
    QVERIFY(checker.Tag() != 0);
    QVERIFY(!checker.hasdictionary());
    // With no dictionary every word passes, nothing is suggested, and ignoreWord still returns
    // without failing.
    QVERIFY(checker.check("anything"));
    QVERIFY(checker.suggest("anythin").isEmpty());
    checker.ignoreWord("anything");
}

void TestSpellChecker::drawerOnTheRealChecker()
{
    FakeDialogs dialogs;
    scriptglobals::loadprefs();
    // Set after loadprefs, so the drawer uses the test dictionary whatever the saved preference
    // is.
    scriptglobals::spprefdict = "zz";
    auto *w = new docwin;
    w->show();
    // Outside the dictionary are wrold, from, the and camra, met in that order; the test replaces
    // the first and last and ignores the two between.
    QTest::keyClicks(w->WGMain, "Hello wrold, news from the camra");
    Spellwin::spellcheck(w);
    Spellwin *s = Spellwin::instance();
    QCOMPARE(w->WGMain->SelText(), QString("wrold"));
    // The first suggestion is world, and Replace puts it in, as the final text shows.
    QCOMPARE(s->List->topLevelItem(0)->text(0), QString("world"));
    QTest::mouseClick(s->ReplaceButton, Qt::LeftButton);
    QCOMPARE(w->WGMain->SelText(), QString("from"));
    QTest::mouseClick(s->IgnoreButton, Qt::LeftButton);
    QCOMPARE(w->WGMain->SelText(), QString("the"));
    QTest::mouseClick(s->IgnoreButton, Qt::LeftButton);
    QCOMPARE(w->WGMain->SelText(), QString("camra"));
    QTest::mouseClick(s->ReplaceButton, Qt::LeftButton);
    QCOMPARE(w->WGMain->Text(), QString("Hello world, news from the camera"));
    // With nothing left, the list holds one message item in place of suggestions.
    QCOMPARE(s->List->topLevelItem(0)->text(0), QString("No misspelled words left."));
    // Checked again while the drawer is open: the ignored words stay ignored.
    w->WGMain->setSelStart(w->WGMain->Length());
    QTest::keyClicks(w->WGMain, " wrold");
    Spellwin::spellcheck(w);
    QCOMPARE(w->WGMain->SelText(), QString("wrold"));
    // The selection lands on the new wrold, five characters before the end, so from and the,
    // ignored earlier, are not flagged again.
    QCOMPARE(w->WGMain->SelStart(), w->WGMain->Length() - 5);
    QVERIFY(dialogs.boxes.isEmpty());
    w->script()->setModified(false);
    w->close();
    // Runs the deletions that closing queued, before the test returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Enchant reads the configuration folder once, so it is set before anything runs.
int main(int argc, char *argv[])
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    Folders::setResourcesFolder(TARVO_RESOURCES_DIR);
    scriptglobals::buildtagpics();
    TestSpellChecker test(config.path());
    // qExec runs initTestCase first, so the dictionary files exist before any checker is made.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_spellchecker.moc"
