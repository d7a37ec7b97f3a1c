#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// A spell checker working in one language at a time. It also keeps the range
// of the text its user is working on (Location, Length), which it only stores.
class SpellChecker
{
public:
    virtual ~SpellChecker() = default;

    // 0 when no spelling library could be loaded, non-zero otherwise.
    virtual int Tag() const = 0;

    // Takes a dictionary code such as "en" or "pt_BR" and loads that
    // language's dictionary; hasdictionary() tells whether one was found.
    virtual void setlanguage(const QString &code) = 0;
    virtual QString language() const = 0;
    virtual bool hasdictionary() const = 0;

    // The word counts as spelled right until this checker goes; the user's
    // own word list is never touched.
    virtual void ignoreWord(const QString &word) = 0;
    // True when the word is spelled right (or there is no dictionary to ask).
    virtual bool check(const QString &word) = 0;
    // Replacements for a misspelled word, best first.
    virtual QStringList suggest(const QString &word) = 0;

    int Location = 0;
    int Length = 0;

    // A new checker: the real one on Enchant, or what a test installed.
    static std::unique_ptr<SpellChecker> create();
    // Tests put their own checkers in place; an empty factory brings back Enchant.
    static void setFactory(std::function<std::unique_ptr<SpellChecker>()> factory);
};

struct str_enchant_broker;
struct str_enchant_dict;

// The checker on Enchant 2, which finds the Hunspell dictionaries of the
// system and of the user ($XDG_CONFIG_HOME/enchant/hunspell).
class EnchantSpellChecker final : public SpellChecker
{
public:
    EnchantSpellChecker();
    ~EnchantSpellChecker() override;
    EnchantSpellChecker(const EnchantSpellChecker &) = delete;
    EnchantSpellChecker &operator=(const EnchantSpellChecker &) = delete;

    int Tag() const override;
    void setlanguage(const QString &code) override;
    QString language() const override { return m_language; }
    bool hasdictionary() const override { return m_dict != nullptr; }
    void ignoreWord(const QString &word) override;
    bool check(const QString &word) override;
    QStringList suggest(const QString &word) override;

private:
    void releasedictionary();

    str_enchant_broker *m_broker = nullptr;
    str_enchant_dict *m_dict = nullptr;
    bool m_hasproviders = false;
    QString m_language;
};
