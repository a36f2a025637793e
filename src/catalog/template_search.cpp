/*
 * Turns the typed search text into words and sizes, then filters designs by them.
 * parseTemplateQuery takes sizes out of the text in steps, from the most specific form to the
 * least, and what remains becomes words. matchesTemplateQuery demands that all words and all sizes
 * fit, comparing words with one folded text per design and sizes with its width and height.
 * searchTemplates parses once and applies the result to the whole list.
 */
#include "catalog/template_search.h"

#include "core/text_search.h"

#include <QRegularExpression>

#include <cmath>
#include <set>

namespace tagsmith {

namespace {

// Allowed difference per side, the limit included: a search for 62 mm finds a label 62.4 mm wide,
// but not one of 62.6 mm.
constexpr double kSizeToleranceMm = 0.5;
constexpr double kMmPerInch = 25.4;
// "4x6" is inches (a shipping label), "100x62" millimetres: inch sizes stay small.
constexpr double kLargestInchSide = 12;

bool near(double a, double b)
{
    return std::abs(a - b) <= kSizeToleranceMm;
}

bool sideMatches(const Template& design, double side)
{
    return near(design.width(), side) || near(design.height(), side);
}

// Both sides must fit, in either orientation, so "100x62" also finds a label 62 wide and 100 high.
// A second side of 0 asks for one side, width or height.
bool sizeMatches(const Template& design, double first, double second)
{
    if (second <= 0)
        return sideMatches(design, first);
    return (near(design.width(), first) && near(design.height(), second)) ||
           (near(design.width(), second) && near(design.height(), first));
}

double number(const QString& text)
{
    return QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

QString haystack(const Template& design, const CategoryName& categoryName)
{
    QStringList parts{QString::fromStdString(design.name()), QString::fromStdString(design.id()),
                      QString::fromStdString(design.category())};
    if (categoryName)
        parts << categoryName(design.category());
    if (const auto keywords = design.json().find("searchKeywords");
        keywords != design.json().end() && keywords->is_array())
        for (const Json& keyword : *keywords)
            if (keyword.is_string())
                parts << QString::fromStdString(keyword.get<std::string>());
    if (const auto sheet = design.suggestedLayout(); sheet && sheet->paper && sheet->paper->isRound())
        parts << QStringLiteral("round");
    // Folded in the same way as the size text of a query, so that the two can be compared
    // directly.
    return foldedForSearch(parts.join(QLatin1Char(' ')));
}

} // namespace

TemplateQuery parseTemplateQuery(const QString& text)
{
    // Sizes first: "100 x 62 mm", "100x62", "62 mm", "62mm", "4x6"; what is left are words.
    static const QRegularExpression pair(
        QStringLiteral(R"((\d+(?:[.,]\d+)?)\s*[x×*]\s*(\d+(?:[.,]\d+)?)\s*(mm)?(?![\p{L}\d]))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    // The lookahead keeps "mm" from matching at the start of a longer word, so "62 mmx" is not a
    // size.
    static const QRegularExpression single(QStringLiteral(R"((\d+(?:[.,]\d+)?)\s*mm(?![\p{L}\d]))"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression bare(QStringLiteral(R"(^\d+(?:[.,]\d+)?$)"));
    TemplateQuery query;
    QString rest = text;
    // Pairs go before single sizes; otherwise the "62 mm" in "100 x 62 mm" would be taken as a
    // size of its own. Without "mm" the pair may also match as text, rebuilt without spaces: "4 ×
    // 6" is looked for as "4x6".
    for (auto it = pair.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        TemplateQuery::Size size{number(match.captured(1)), number(match.captured(2)),
                                 match.captured(3).isEmpty(),
                                 foldedForSearch(match.captured(1) + QLatin1Char('x') + match.captured(2))};
        query.sizes.push_back(size);
        rest.replace(match.captured(0), QStringLiteral(" "));
    }
    for (auto it = single.globalMatch(rest); it.hasNext();) {
        const auto match = it.next();
        query.sizes.push_back({number(match.captured(1)), 0, false, {}});
    }
    // The sizes have been collected above, so their text is dropped here to keep "62mm" from being
    // searched as a word too.
    rest.remove(single);
    for (const QString& word : searchWords(rest)) {
        if (bare.match(word).hasMatch())
            query.sizes.push_back({number(word), 0, true, word});
        else
            query.words << word;
    }
    return query;
}

bool matchesTemplateQuery(const Template& design, const TemplateQuery& query,
                          const CategoryName& categoryName)
{
    const QString text = haystack(design, categoryName);
    if (!containsEveryWord(text, query.words))
        return false;
    for (const TemplateQuery::Size& size : query.sizes) {
        bool found = sizeMatches(design, size.first, size.second);
        // Millimetres were tried first; a size without a unit then gets a second chance as text,
        // and a small pair a third as inches. "4x6" becomes 101.6 x 152.4 mm, which fits a 102 x
        // 152 label within the tolerance.
        if (!found && size.alsoText) {
            found = text.contains(size.text);
            // "4x6" without a unit: inches, when both sides are inch-sized.
            if (!found && size.second > 0 && size.first <= kLargestInchSide &&
                size.second <= kLargestInchSide)
                found = sizeMatches(design, size.first * kMmPerInch, size.second * kMmPerInch);
        }
        if (!found)
            return false;
    }
    return true;
}

std::vector<Template> searchTemplates(const std::vector<Template>& designs, const QString& text,
                                      const CategoryName& categoryName)
{
    const TemplateQuery query = parseTemplateQuery(text);
    std::vector<Template> found;
    std::set<std::string> seen;
    // The id is recorded only after a match, so an entry that fails does not block a later one
    // with the same id.
    for (const Template& design : designs)
        if (matchesTemplateQuery(design, query, categoryName) && seen.insert(design.id()).second)
            found.push_back(design);
    return found;
}

} // namespace tagsmith
