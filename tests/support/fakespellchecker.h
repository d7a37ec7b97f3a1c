#pragma once

#include "platform/spellchecker.h"

#include <QHash>
#include <QSet>
#include <QStringList>

// A spell checker that knows only the misspellings and guesses a test gives
// it, and records the words it was asked about. The test keeps a pointer to
// the settings all its checkers share.
class FakeSpellChecker : public SpellChecker
{
public:
    struct Settings {
        int tag = 1;
        QStringList languages{QStringLiteral("en")};
        QSet<QString> misspelled;
        QHash<QString, QStringList> guesses;
        // Filled by the checkers.
        QStringList checked;
        QStringList ignored;
        int created = 0;
    };

    explicit FakeSpellChecker(Settings *settings) : m_settings(settings) { ++settings->created; }

    int Tag() const override { return m_settings->tag; }
    void setlanguage(const QString &code) override { m_language = code; }
    QString language() const override { return m_language; }
    bool hasdictionary() const override
    {
        return m_settings->tag != 0 && m_settings->languages.contains(m_language);
    }
    void ignoreWord(const QString &word) override
    {
        m_settings->ignored << word;
        m_ignored << word;
    }
    bool check(const QString &word) override
    {
        m_settings->checked << word;
        return !m_settings->misspelled.contains(word) || m_ignored.contains(word);
    }
    QStringList suggest(const QString &word) override { return m_settings->guesses.value(word); }

    // Makes every new checker a fake on these settings until the guard goes.
    class Install
    {
    public:
        explicit Install(Settings *settings)
        {
            SpellChecker::setFactory(
                [settings] { return std::make_unique<FakeSpellChecker>(settings); });
        }
        ~Install() { SpellChecker::setFactory({}); }
    };

private:
    Settings *m_settings;
    QString m_language;
    QSet<QString> m_ignored;
};
