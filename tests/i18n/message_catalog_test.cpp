/*
 * Checks the shipped language catalogs against each other and against the lookup and formatting
 * code that reads them. The helpers flatten a catalog's nested JSON into a sorted map from dotted
 * key to text, so that whole languages can be compared as sets of keys. The English catalog is the
 * reference: other languages must have its keys plus a fixed list of extra ones, use the same
 * placeholders and differ in wording. Languages whose catalog fails to load drop out of most
 * loops, so the test that compares the loaded list with the supported one is what makes such a
 * loss visible. The last tests pin exact sentences, mainly to prove plural forms and fallbacks.
 */
#include "i18n/locales.h"
#include "i18n/message_catalog.h"
#include "i18n/message_format.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

using namespace tagsmith;

namespace {

using Texts = std::map<std::string, std::string>;

// Walks the tree depth first and adds to the caller's map, so one map gathers the whole catalog.
// The path {"settings": {"paper_sizes": {"A4": ...}}} becomes the key "settings.paper_sizes.A4".
// An empty object leaves no trace in the result.
void collectTexts(const Json& node, const std::string& prefix, Texts& out)
{
    for (const auto& [key, value] : node.items()) {
        // The top level has no prefix; joining with a dot there would give keys such as
        // ".settings" that match no lookup key.
        const std::string path = prefix.empty() ? key : prefix + "." + key;
        // Only objects are descended into. An array or a number is a leaf and is stored as a
        // visible "<not a text: ...>" marker, which keeps its key in the set comparisons instead
        // of throwing on the string conversion.
        if (value.is_object())
            collectTexts(value, path, out);
        else
            out[path] = value.is_string() ? value.get<std::string>()
                                          : std::string("<not a text: ") + value.dump() + ">";
    }
}

// A catalog that does not load is recorded as a failure but does not stop the test; the caller
// then gets an empty map and must cope with it.
Texts editorTexts(const QString& code)
{
    const Result<Json> catalog = loadCatalog(code);
    EXPECT_TRUE(catalog.ok()) << code.toStdString();
    Texts texts;
    if (catalog.ok()) {
        // The window's own family (menus, tour buttons) is checked on its own below.
        Json editor = catalog->at("editor");
        // The erase works on a copy, as the loaded catalog is const. Without it the window's texts
        // would count in the key comparison and in the size check of the English catalog.
        editor.erase("shell");
        collectTexts(editor, "", texts);
    }
    return texts;
}

// Unlike editorTexts, this reports nothing when the catalog or its "shell" family is absent and
// just returns an empty map. Callers have to check the size themselves.
Texts shellTexts(const QString& code)
{
    const Result<Json> catalog = loadCatalog(code);
    Texts texts;
    if (catalog.ok() && catalog->at("editor").contains("shell"))
        collectTexts(catalog->at("editor").at("shell"), "", texts);
    return texts;
}

// Keeps the order of supportedLocales(), which lets the first test compare the two lists directly.
QStringList shippedCatalogs()
{
    QStringList codes;
    for (const QString& code : supportedLocales()) {
        if (loadCatalog(code).ok())
            codes << code;
    }
    return codes;
}

// The texts only the other catalogs have, with the English they translate (the built-in texts
// of their places of use).
const Texts kTranslatedOnly = {
    {"settings.printer_model", "Printer model"},
    {"sidebar.data.export_csv", "Export CSV"},
    {"sidebar.data.export_csv_desc", "Download the rows as a CSV file"},
    {"sidebar.data.export_json", "Export JSON"},
    {"sidebar.data.export_json_desc", "Download the rows as a JSON file"},
    {"sidebar.data.quick_actions", "Quick Actions"},
    {"sidebar.design.available_fields", "Available Columns"},
    {"sidebar.design.change_image_tip", "Click Upload to replace the picture."},
    {"sidebar.design.currently_static", "Currently showing fixed content"},
    {"sidebar.design.data_binding", "Data Binding"},
    {"sidebar.design.data_source", "Data Source"},
    {"sidebar.design.dynamic_data", "Data Column"},
    {"sidebar.design.no_image_data", "No image data"},
    {"sidebar.design.static_text", "Static Text"},
    {"sidebar.design.variable_name", "Column Name"},
};

// The shipped Polish and Russian delete questions carry a stray "?" inside their plural
// construct; the formatter repairs them.
bool isKnownStrayQuestion(const QString& code, const std::string& key)
{
    // A true result turns the validity check of the placeholder test around: the pattern must then
    // be rejected as invalid and still format into a proper question. Both the language and the
    // key have to match, so other texts of these languages get the normal check.
    return (code == "pl" || code == "ru") && key == "product_list.batch_delete_confirm";
}

// A text that may read the same in every language: names, codes, numbers and units only.
bool isNamesOnly(const std::string& text)
{
    // The anchors make each alternative match a whole word. The optional brackets are there
    // because the text is split at spaces: "A4 (210 × 297 mm)" gives "A4", "(210", "×", "297" and
    // "mm)", which all match, so it may stay the same in a translation.
    static const QRegularExpression name(QStringLiteral(
        R"(^(Avery|PDF|CSV|QR|JSON|Excel|XML|URL|Google|Sheets|Ctrl\+[ZY]|\(?Ctrl\+[ZY]\)|mm\)?|x|×|A4|\(?[\d.,]+|6x4|A-Z)$)"));
    for (const QString& word : QString::fromStdString(text).split(u' ', Qt::SkipEmptyParts)) {
        if (!name.match(word).hasMatch())
            return false;
    }
    // A text without words also ends here and counts as names only.
    return true;
}

// Words of a text: runs with a letter in them, placeholders not counted.
int wordCount(const std::string& text)
{
    // Matches only braces with no braces inside. "Imported {n} items" therefore has 2 words, while
    // "{n, plural, one {item} other {items}}" loses its two branches and still counts 4 words from
    // the frame around them.
    static const QRegularExpression placeholder(QStringLiteral(R"(\{[^{}]*\})"));
    int words = 0;
    for (const QString& token :
         QString::fromStdString(text).remove(placeholder).split(u' ', Qt::SkipEmptyParts)) {
        // One letter is enough, so numbers and lone punctuation do not count but a word with
        // punctuation attached does.
        if (std::any_of(token.begin(), token.end(), [](QChar c) { return c.isLetter(); }))
            ++words;
    }
    return words;
}

} // namespace

TEST(MessageCatalogs, EveryLanguageShipsACatalog)
{
    EXPECT_EQ(shippedCatalogs(), supportedLocales());
    // An unknown language is answered with the English translations, so the locale has to be
    // compared to show that the language's own catalog was used.
    for (const QString& code : supportedLocales())
        EXPECT_EQ(translationsFor(code).value().locale, code);
}

// Builds the expected key set once from English and the translated-only list, then takes the
// difference in both directions for each other language, so that a failure can name a key.
TEST(MessageCatalogs, KeySetsMatchTheEnglishCatalogWithTheKnownDifferences)
{
    const Texts english = editorTexts("en");
    // The 325 texts the catalogs started with, plus those the window's pieces added since.
    EXPECT_GE(english.size(), 325u);
    // The set keeps its keys sorted, which std::set_difference requires of both of its inputs.
    std::set<std::string> expected;
    for (const auto& [key, text] : english)
        expected.insert(key);
    for (const auto& [key, text] : kTranslatedOnly)
        expected.insert(key);
    // Holds only if the two lists share no key, because a shared one would be inserted once and
    // make the union smaller. A key added to the English catalog must therefore leave
    // kTranslatedOnly.
    ASSERT_EQ(expected.size(), english.size() + kTranslatedOnly.size());

    for (const QString& code : shippedCatalogs()) {
        // English lacks the translated-only keys by the check above and would fail the comparison.
        if (code == "en")
            continue;
        std::set<std::string> keys;
        for (const auto& [key, text] : editorTexts(code))
            keys.insert(key);
        std::vector<std::string> missing, unexpected;
        std::set_difference(expected.begin(), expected.end(), keys.begin(), keys.end(),
                            std::back_inserter(missing));
        std::set_difference(keys.begin(), keys.end(), expected.begin(), expected.end(),
                            std::back_inserter(unexpected));
        // Calling front() is fine here although the vector is normally empty: the streamed message
        // is evaluated only when the expectation fails, and then there is at least one element.
        EXPECT_TRUE(missing.empty()) << code.toStdString() << " lacks " << missing.front();
        EXPECT_TRUE(unexpected.empty()) << code.toStdString() << " has extra " << unexpected.front();
        EXPECT_EQ(keys.size(), expected.size()) << code.toStdString();
    }
}

// Takes each text through validation, formatting with sample values and comparison with its
// English counterpart. The order matters in one place: the English entry must be found before its
// text is read.
TEST(MessageCatalogs, EveryTextIsATranslationWithTheEnglishPlaceholders)
{
    Texts reference = editorTexts("en");
    // Inserting into a map leaves existing entries alone, so the catalog's English would win over
    // the built-in text for a shared key.
    reference.insert(kTranslatedOnly.begin(), kTranslatedOnly.end());
    for (const QString& code : shippedCatalogs()) {
        const std::string where = code.toStdString();
        for (const auto& [key, text] : editorTexts(code)) {
            const QString qtext = QString::fromStdString(text);
            EXPECT_FALSE(qtext.trimmed().isEmpty()) << where << " " << key;
            if (isKnownStrayQuestion(code, key)) {
                EXPECT_FALSE(isValidMessagePattern(qtext)) << where << " " << key;
                // Although the pattern is invalid, formatting must still put in the number and end
                // with the question mark.
                const QString asked = formatMessage(qtext, code, {{"n", 3}});
                EXPECT_TRUE(asked.contains(u'3') && asked.endsWith(u'?'))
                    << where << ": " << asked.toStdString();
            } else {
                EXPECT_TRUE(isValidMessagePattern(qtext)) << where << " " << key << ": " << text;
            }
            // Formatting fills every placeholder and leaves the rest of the text as written
            // (apostrophes included: they quote nothing in these texts).
            MessageValues values;
            for (const QString& name : messageArgumentNames(qtext)) {
                // These three names stand for words in the texts; the other arguments get the
                // number 3, which a plural construct can work with.
                const bool textual = name == "field" || name == "col" || name == "type";
                values.emplace(name, textual ? MessageValue(QStringLiteral("Preis")) : MessageValue(3));
            }
            const QString formatted = formatMessage(qtext, code, values);
            // A brace or a "#" left over means that part of a construct was not resolved.
            EXPECT_FALSE(formatted.contains(u'{') || formatted.contains(u'}') || formatted.contains(u'#'))
                << where << " " << key << ": " << formatted.toStdString();
            // With no arguments there is nothing to replace, so the output must equal the catalog
            // text character for character.
            if (values.empty()) {
                EXPECT_EQ(formatted.toStdString(), text) << where << " " << key;
            }
            const auto english = reference.find(key);
            // Asserts rather than expects, as the lines below read through the iterator.
            ASSERT_NE(english, reference.end()) << where << " " << key;
            // Joining the names into one string makes a failure print both lists in readable form.
            EXPECT_EQ(messageArgumentNames(qtext).join(u',').toStdString(),
                      messageArgumentNames(QString::fromStdString(english->second)).join(u',').toStdString())
                << where << " " << key << ": " << text;
            // Short texts may be the same in two languages, so only those with more than 2 English
            // words must differ. "Export CSV" has 2 and is skipped; "Download the rows as a CSV
            // file" has 7 and is checked.
            if (code != "en" && wordCount(english->second) > 2 && !isNamesOnly(english->second)) {
                EXPECT_NE(text, english->second) << where << " " << key << " is still English";
            }
        }
    }
}

TEST(MessageCatalogs, TourAndGuideAreLocalized)
{
    const Translations english = translationsFor("en").value();
    const std::vector<TourStep> englishTour = tourSteps(english);
    const GuideTexts englishGuide = guideTexts(english);
    // The step at index 2 is read next, so a shorter tour has to stop the test here.
    ASSERT_EQ(englishTour.size(), 5u);
    EXPECT_EQ(englishTour[2].title, "Layout Preview");
    EXPECT_EQ(englishGuide.title, "Quick Start Guide");
    for (const QString& code : shippedCatalogs()) {
        const Result<Json> catalog = loadCatalog(code);
        ASSERT_TRUE(catalog.ok());
        // Read straight from the document so a missing entry is not hidden by the fallback.
        const Json& steps = catalog->at("tour").at("steps");
        ASSERT_EQ(steps.size(), 5u) << code.toStdString();
        const Json& howto = catalog->at("howto");
        ASSERT_EQ(howto.at("steps").size(), 4u) << code.toStdString();
        if (code == "en")
            continue;
        const Translations translations = translationsFor(code).value();
        const std::vector<TourStep> tour = tourSteps(translations);
        for (std::size_t i = 0; i < tour.size(); ++i) {
            // Titles are compared with the raw document, which proves that tourSteps keeps the
            // order of the catalog and does not put in English.
            EXPECT_EQ(tour[i].title.toStdString(), steps[i].at("title").get<std::string>());
            EXPECT_NE(tour[i].text, englishTour[i].text) << code.toStdString() << " tour step " << i;
        }
        const GuideTexts guide = guideTexts(translations);
        EXPECT_NE(guide.intro, englishGuide.intro) << code.toStdString();
        EXPECT_NE(guide.steps[1].text, englishGuide.steps[1].text) << code.toStdString();
    }
}

TEST(MessageCatalogs, CountingTextsUsePluralConstructsWhereTheLanguageNeedsThem)
{
    const char* counting[] = {"product_list.toast_import_success", "product_list.toast_link_success",
                              "product_list.batch_delete_confirm", "actions.step_import_hint_ready",
                              "actions.items_info"};
    // Each literal is converted to a QString, hence the loop variable by value.
    for (const QString code : {"es", "fr", "pl", "pt", "ru"}) {
        if (!shippedCatalogs().contains(code))
            continue;
        const Texts texts = editorTexts(code);
        // Looks for the text of the construct itself and not for a formatted result. A missing key
        // makes at() throw, which also fails the test.
        for (const char* key : counting)
            EXPECT_NE(texts.at(key).find(", plural,"), std::string::npos) << code.toStdString() << " " << key;
    }
}

// Goes through the order of fallbacks: the language's catalog, then the text given at the place of
// use, with English standing in for a language that is not known.
TEST(MessageCatalogs, LookupUsesTheCatalogElseTheBuiltInEnglish)
{
    const Translations german = translationsFor("de").value();
    EXPECT_EQ(german.locale, "de");
    // A text the catalog lacks shows the text built in at the place of use; these five were
    // once English only and are translated now.
    EXPECT_EQ(lookupText(german, "settings.no_such_text", u"Built in"), "Built in");
    EXPECT_EQ(lookupText(german, "settings.custom_size", u"Custom size"), "Eigene Größe");
    // The key may be written with the leading "editor." or without it, as the neighbouring lines
    // do.
    EXPECT_EQ(lookupText(german, "editor.product_list.title", u"Item Data"), "Etikettendaten");
    EXPECT_EQ(lookupText("de", "settings.paper_sizes.A4", u"A4"), "A4 (210 × 297 mm)");
    // The English catalog's text wins over the built-in one; a missing family falls back.
    EXPECT_EQ(lookupText("en", "product_list.title", u"Item Data"), "Label Data");
    EXPECT_EQ(lookupText("en", "actions.export_history", u"Export History"), "Export History");
    EXPECT_EQ(lookupText("en", "no_such_family.title", u"Built in"), "Built in");
    // A family addressed as a text, and an empty text, count as missing.
    EXPECT_EQ(lookupText("en", "settings.paper_sizes", u"Paper"), "Paper");
    Translations emptied = translationsFor("en").value();
    // The lookup key "actions.save" is found below "editor" in the document. The lookup in "xx"
    // further down expects "Save" for this same key, so the change must stay in this copy.
    emptied.catalog["editor"]["actions"]["save"] = "";
    EXPECT_EQ(lookupText(emptied, "actions.save", u"Save it"), "Save it");
    // An unknown language gets the English translations.
    EXPECT_EQ(translationsFor("xx").value().locale, "en");
    EXPECT_EQ(lookupText("xx", "actions.save", u"Save it"), "Save");
}

TEST(MessageCatalogs, CatalogCountingTextsReadCorrectly)
{
    const QString englishImport = lookupText("en", "product_list.toast_import_success", u"");
    EXPECT_EQ(formatMessage(englishImport, "en", {{"n", 12}}), "Imported 12 items successfully");
    EXPECT_EQ(formatMessage(lookupText("de", "product_list.toast_import_success", u""), "de", {{"n", 3}}),
              "3 Artikel erfolgreich importiert");
    EXPECT_EQ(formatMessage(lookupText("en", "settings.print_quantity_limit", u""), "en", {{"max", 5000}}),
              "Maximum 5000 printed labels in one export.");

    struct Case {
        const char* locale;
        const char* key;
        int n;
        const char* expected;
    };
    // The numbers sit on the borders of the plural rules. In Russian 21 takes the form of 1 and 22
    // that of 3, but 111 ends in 11 and takes the form of 5. In Polish 22 goes with 2 while 12
    // goes with 5. French and Portuguese use the singular for 0. The Spanish 2000 must come out
    // without a thousands separator.
    const Case cases[] = {
        {"ru", "product_list.toast_import_success", 1, "Успешно импортировано 1 товар"},
        {"ru", "product_list.toast_import_success", 3, "Успешно импортировано 3 товара"},
        {"ru", "product_list.toast_import_success", 5, "Успешно импортировано 5 товаров"},
        {"ru", "product_list.toast_import_success", 21, "Успешно импортировано 21 товар"},
        {"ru", "product_list.toast_import_success", 22, "Успешно импортировано 22 товара"},
        {"ru", "product_list.toast_import_success", 25, "Успешно импортировано 25 товаров"},
        {"ru", "product_list.toast_import_success", 111, "Успешно импортировано 111 товаров"},
        // The shipped Polish question with its stray "?" reads as a question.
        {"pl", "product_list.batch_delete_confirm", 1, "Czy na pewno chcesz usunąć 1 pozycję?"},
        {"pl", "product_list.batch_delete_confirm", 2, "Czy na pewno chcesz usunąć 2 pozycje?"},
        {"pl", "product_list.batch_delete_confirm", 5, "Czy na pewno chcesz usunąć 5 pozycji?"},
        {"pl", "product_list.batch_delete_confirm", 22, "Czy na pewno chcesz usunąć 22 pozycje?"},
        {"pl", "product_list.toast_link_success", 12, "Powiązano 12 obrazów"},
        {"ru", "product_list.batch_delete_confirm", 2, "Вы уверены, что хотите удалить 2 товара?"},
        {"fr", "product_list.toast_import_success", 1, "1 article importé avec succès"},
        {"fr", "product_list.toast_import_success", 0, "0 article importé avec succès"},
        {"pt", "actions.items_info", 0, "0 item"},
        {"es", "actions.step_import_hint_ready", 2000, "2000 artículos listos"},
    };
    for (const Case& c : cases) {
        const QString text = lookupText(c.locale, c.key, u"");
        // The number is passed under both names because the texts differ in which one they use;
        // the name a text does not use has no effect.
        EXPECT_EQ(formatMessage(text, c.locale, {{"n", c.n}, {"count", c.n}}).toStdString(), c.expected)
            << c.locale << " " << c.key << " " << c.n;
    }
}

TEST(MessageCatalogs, TheWindowsOwnTextsAreInEveryLanguageWithTheirPlaceholders)
{
    const Texts english = shellTexts("en");
    // shellTexts returns an empty map when it finds nothing, and two empty maps would pass every
    // check below.
    ASSERT_FALSE(english.empty());
    for (const QString& code : supportedLocales()) {
        const Texts texts = shellTexts(code);
        // Equal sizes together with the presence of each English key below mean that the two key
        // sets are the same, so no second comparison for extra keys is needed.
        ASSERT_EQ(texts.size(), english.size()) << code.toStdString();
        for (const auto& [key, text] : english) {
            // Has to stop the test, since at() on the next line throws for a missing key.
            ASSERT_TRUE(texts.count(key)) << code.toStdString() << " lacks shell." << key;
            const QString translated = QString::fromStdString(texts.at(key));
            EXPECT_FALSE(translated.trimmed().isEmpty()) << code.toStdString() << " " << key;
            EXPECT_EQ(messageArgumentNames(translated), messageArgumentNames(QString::fromStdString(text)))
                << code.toStdString() << " " << key;
        }
    }
}
