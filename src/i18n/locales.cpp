/*
 * Answers questions about languages from two fixed tables, one of codes and one of names, and
 * turns a code into a QLocale and from that into a collator. Codes are compared exactly, including
 * case, so "zh-tw" is not supported while "zh-TW" is. Neither table is derived from the other, so
 * a new language has to be entered in both.
 */
#include "i18n/locales.h"

namespace tagsmith {

const QStringList& supportedLocales()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const QStringList codes = {
        QStringLiteral("en"), QStringLiteral("da"), QStringLiteral("de"),    QStringLiteral("es"),
        QStringLiteral("fr"), QStringLiteral("hi"), QStringLiteral("it"),    QStringLiteral("ja"),
        QStringLiteral("ko"), QStringLiteral("nl"), QStringLiteral("no"),    QStringLiteral("pl"),
        QStringLiteral("pt"), QStringLiteral("ru"), QStringLiteral("sv"),    QStringLiteral("th"),
        QStringLiteral("tr"), QStringLiteral("zh"), QStringLiteral("zh-TW"),
    };
    return codes;
}

bool isSupportedLocale(const QString& code)
{
    return supportedLocales().contains(code);
}

const QList<std::pair<QString, QString>>& languageNames()
{
    // Keep the codes and their order in step with supportedLocales(); a code missing here would be
    // shown as the bare code.
    static const QList<std::pair<QString, QString>> names = {
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("da"), QStringLiteral("Dansk")},
        {QStringLiteral("de"), QStringLiteral("Deutsch")},
        {QStringLiteral("es"), QStringLiteral("Español")},
        {QStringLiteral("fr"), QStringLiteral("Français")},
        {QStringLiteral("hi"), QStringLiteral("हिन्दी")},
        {QStringLiteral("it"), QStringLiteral("Italiano")},
        {QStringLiteral("ja"), QStringLiteral("日本語")},
        {QStringLiteral("ko"), QStringLiteral("한국어")},
        {QStringLiteral("nl"), QStringLiteral("Nederlands")},
        {QStringLiteral("no"), QStringLiteral("Norsk")},
        {QStringLiteral("pl"), QStringLiteral("Polski")},
        {QStringLiteral("pt"), QStringLiteral("Português")},
        {QStringLiteral("ru"), QStringLiteral("Русский")},
        {QStringLiteral("sv"), QStringLiteral("Svenska")},
        {QStringLiteral("th"), QStringLiteral("ไทย")},
        {QStringLiteral("tr"), QStringLiteral("Türkçe")},
        {QStringLiteral("zh"), QStringLiteral("中文 (简体)")},
        {QStringLiteral("zh-TW"), QStringLiteral("中文 (繁體)")},
    };
    return names;
}

QString languageName(const QString& code)
{
    for (const auto& [known, name] : languageNames()) {
        if (known == code)
            return name;
    }
    return code;
}

QLocale qlocaleFor(const QString& code)
{
    // Script and territory are spelt out for both Chinese codes, so the choice between simplified
    // and traditional does not rest on Qt's defaults.
    if (code == QLatin1String("zh"))
        return QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China);
    if (code == QLatin1String("zh-TW"))
        return QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan);
    if (code == QLatin1String("no"))
        return QLocale(QLocale::NorwegianBokmal, QLocale::Norway);
    // Replaces the hyphen in a copy, as replace() edits in place: "pt-BR" would become "pt_BR".
    // The supported codes that get this far have no hyphen and pass unchanged.
    return QLocale(QString(code).replace(u'-', u'_'));
}

QCollator collatorFor(const QString& code)
{
    QCollator collator(qlocaleFor(code));
    // "Apple" and "apple" compare as equal, so their order in a list depends on the sort used.
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Runs of digits compare by value, which puts "Label 2" before "Label 10".
    collator.setNumericMode(true);
    return collator;
}

} // namespace tagsmith
