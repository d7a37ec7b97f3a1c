#include "platform/spellchecker.h"

#include <enchant.h>

namespace {

std::function<std::unique_ptr<SpellChecker>()> &factory()
{
    static std::function<std::unique_ptr<SpellChecker>()> f;
    return f;
}

void countprovider(const char *, const char *, const char *, void *count)
{
    ++*static_cast<int *>(count);
}

} // namespace

std::unique_ptr<SpellChecker> SpellChecker::create()
{
    if (factory())
        return factory()();
    return std::make_unique<EnchantSpellChecker>();
}

void SpellChecker::setFactory(std::function<std::unique_ptr<SpellChecker>()> f)
{
    factory() = std::move(f);
}

EnchantSpellChecker::EnchantSpellChecker() : m_broker(enchant_broker_init())
{
    // The broker always comes back; without a provider module it can load
    // no dictionary at all, which is the checker failing to load.
    int providers = 0;
    if (m_broker)
        enchant_broker_describe(m_broker, countprovider, &providers);
    m_hasproviders = providers > 0;
}

EnchantSpellChecker::~EnchantSpellChecker()
{
    releasedictionary();
    if (m_broker)
        enchant_broker_free(m_broker);
}

int EnchantSpellChecker::Tag() const
{
    return m_hasproviders ? 1 : 0;
}

void EnchantSpellChecker::releasedictionary()
{
    if (m_dict)
        enchant_broker_free_dict(m_broker, m_dict);
    m_dict = nullptr;
}

void EnchantSpellChecker::setlanguage(const QString &code)
{
    // A dictionary requested again starts a new session: the words ignored
    // in this one would be forgotten.
    if (m_dict && code == m_language)
        return;
    releasedictionary();
    m_language = code;
    // Enchant takes "en" for the first "en_XX" dictionary it finds and
    // ignores the case of the code.
    if (m_broker && !code.trimmed().isEmpty())
        m_dict = enchant_broker_request_dict(m_broker, code.trimmed().toUtf8().constData());
}

void EnchantSpellChecker::ignoreWord(const QString &word)
{
    if (m_dict && !word.isEmpty()) {
        const QByteArray utf8 = word.toUtf8();
        enchant_dict_add_to_session(m_dict, utf8.constData(), utf8.size());
    }
}

bool EnchantSpellChecker::check(const QString &word)
{
    if (!m_dict || word.isEmpty())
        return true;
    const QByteArray utf8 = word.toUtf8();
    // 0 is a known word, above 0 a misspelling, below 0 an error of the
    // provider, which is no reason to flag the word.
    return enchant_dict_check(m_dict, utf8.constData(), utf8.size()) <= 0;
}

QStringList EnchantSpellChecker::suggest(const QString &word)
{
    QStringList guesses;
    if (!m_dict || word.isEmpty())
        return guesses;
    const QByteArray utf8 = word.toUtf8();
    size_t count = 0;
    char **list = enchant_dict_suggest(m_dict, utf8.constData(), utf8.size(), &count);
    for (size_t i = 0; i < count; ++i)
        guesses.append(QString::fromUtf8(list[i]));
    if (list)
        enchant_dict_free_string_list(m_dict, list);
    return guesses;
}
