/*
 * Pins down how message patterns are filled: named placeholders, plural branches, and what is left
 * when a pattern is broken or a value is missing. The patterns are written out here, so the tests
 * do not depend on the catalogs. Formatting is expected to repair a stray token by itself, then to
 * use the caller's English fallback, and without one to fill whatever plain placeholders it can.
 */
#include "i18n/message_format.h"

#include <gtest/gtest.h>

using namespace tagsmith;

namespace {

const QString kRussianImport = QStringLiteral(
    "Успешно импортировано {n, plural, one {# товар} few {# товара} many {# товаров} other {# товара}}");

} // namespace

TEST(MessageFormat, FillsNamedPlaceholdersWithPlainDigits)
{
    EXPECT_EQ(formatMessage(QStringLiteral("Imported {n} items successfully"), "en", {{"n", 12}}),
              "Imported 12 items successfully");
    EXPECT_EQ(
        formatMessage(QStringLiteral("Page {current} / {total}"), "de", {{"current", 3}, {"total", 25}}),
        "Page 3 / 25");
    // No grouping separators, in any language, in plain places and in plural branches.
    EXPECT_EQ(formatMessage(QStringLiteral("Maximum {max} printed labels"), "en", {{"max", 5000}}),
              "Maximum 5000 printed labels");
    // 12345 ends in 45, which falls under "many" in Russian, and the '#' in that branch is written
    // as plain digits too.
    EXPECT_EQ(formatMessage(kRussianImport, "ru", {{"n", 12345}}), "Успешно импортировано 12345 товаров");
    // CLDR may class a round million in Spanish as "many"; the pattern has no such branch, so
    // "other" supplies the text.
    EXPECT_EQ(
        formatMessage(QStringLiteral("{n, plural, one {# fila} other {# filas}}"), "es", {{"n", 1000000}}),
        "1000000 filas");
    // The decimal point stays a point although French writes a comma.
    EXPECT_EQ(
        formatMessage(QStringLiteral("{progress}% - {col}"), "fr", {{"progress", 2.5}, {"col", "Prix"}}),
        "2.5% - Prix");
    // A value the caller does not pass leaves its placeholder visible rather than failing.
    EXPECT_EQ(formatMessage(QStringLiteral("{field}: {n}"), "en", {{"n", 1}}), "{field}: 1");
}

TEST(MessageFormat, RussianAndPolishPluralsFollowCldr)
{
    struct Case {
        const char* locale;
        int n;
        const char* expected;
    };
    const QString polish =
        QStringLiteral("{n, plural, one {# plik} few {# pliki} many {# plików} other {# pliku}}");
    // In both languages an ending of 2 to 4 means "few", except for 12 to 14, so 22 is "few" but
    // 12 is "many". Russian takes "one" for numbers ending in 1 but not in 11: 21 gives "товар",
    // 111 gives "товаров". The "other" branch is meant for fractions, so no row here reaches it.
    const Case cases[] = {
        {"ru", 1, "Успешно импортировано 1 товар"},
        {"ru", 3, "Успешно импортировано 3 товара"},
        {"ru", 5, "Успешно импортировано 5 товаров"},
        {"ru", 21, "Успешно импортировано 21 товар"},
        {"ru", 22, "Успешно импортировано 22 товара"},
        {"ru", 25, "Успешно импортировано 25 товаров"},
        {"ru", 111, "Успешно импортировано 111 товаров"},
        {"pl", 1, "1 plik"},
        {"pl", 2, "2 pliki"},
        {"pl", 5, "5 plików"},
        {"pl", 22, "22 pliki"},
        {"pl", 12, "12 plików"},
    };
    for (const Case& c : cases) {
        // Every locale except "ru" gets the Polish pattern, so a row for a third language needs
        // its own branch here.
        const QString& pattern = QLatin1String(c.locale) == QLatin1String("ru") ? kRussianImport : polish;
        EXPECT_EQ(formatMessage(pattern, c.locale, {{"n", c.n}}), QString::fromUtf8(c.expected))
            << c.locale << " " << c.n;
    }
}

TEST(MessageFormat, StrayQuestionMarkInsideAPluralIsMovedBehindIt)
{
    const QString broken = QStringLiteral(
        "Вы уверены, что хотите удалить {n, plural, one {# элемент} few {# элемента} many {# элементов} "
        "other {# элемента}?}");
    // Validity is judged on the raw text, while formatMessage and messageArgumentNames cope with
    // it as it stands; callers need not call repairStrayTokens first.
    EXPECT_FALSE(isValidMessagePattern(broken));
    EXPECT_EQ(
        repairStrayTokens(broken),
        "Вы уверены, что хотите удалить {n, plural, one {# элемент} few {# элемента} many {# элементов} "
        "other {# элемента}}?");
    EXPECT_EQ(formatMessage(broken, "ru", {{"n", 3}}), "Вы уверены, что хотите удалить 3 элемента?");
    EXPECT_EQ(formatMessage(broken, "ru", {{"n", 5}}), "Вы уверены, что хотите удалить 5 элементов?");
    EXPECT_EQ(messageArgumentNames(broken), QStringList{"n"});
    // A well-formed text passes through the repair unchanged.
    EXPECT_EQ(repairStrayTokens(kRussianImport), kRussianImport);
}

TEST(MessageFormat, UnrepairableTextFallsBackToTheBuiltInEnglishThenToThePlainText)
{
    const QString unbalanced = QStringLiteral("Usuń {n, plural, one {# wiersz} few {# wiersze}");
    // The outer brace is never closed, so the pattern cannot be used and the fallback is formatted
    // with the same values.
    EXPECT_EQ(formatMessage(unbalanced, "pl", {{"n", 2}}, u"Delete {n} rows?"), "Delete 2 rows?");
    const QString unknownType = QStringLiteral("Strona {current, wrongtype} z {total}");
    // No fallback is passed. The construct of unknown type stays as written even though "current"
    // has a value, while the plain {total} is still filled.
    EXPECT_EQ(formatMessage(unknownType, "pl", {{"current", 1}, {"total", 4}}),
              "Strona {current, wrongtype} z 4");
}

TEST(MessageFormat, ArgumentNamesOfNestedAndPluralTexts)
{
    // n comes first in the text but col first in the result, so the list does not follow the order
    // of appearance. The '#' signs add no names.
    EXPECT_EQ(
        messageArgumentNames(QStringLiteral("Erweitert auf {n, plural, one {# Etikett} other {# Etiketten}} "
                                            "nach „{col}“")),
        (QStringList{"col", "n"}));
    EXPECT_TRUE(messageArgumentNames(QStringLiteral("Keine Daten")).isEmpty());
}
