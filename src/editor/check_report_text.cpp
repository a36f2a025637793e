/*
 * Puts a check report into words. groupFindings comes first and merges findings of the same rule,
 * element and message; groupLine then writes one line per group with the help of
 * elementDescription and rowRangesText, while summaryText works from the counts alone. Fixed
 * wording is looked up by key with an English text beside it. Groups point into the report's
 * findings, so the report must outlive them and its list must not change meanwhile.
 */
#include "editor/check_report_text.h"

#include "i18n/message_format.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace tagsmith {

namespace {

// Lower ranks are listed first; a severity that is neither error nor warning comes last.
int severityRank(CheckSeverity severity)
{
    return severity == CheckSeverity::Error ? 0 : severity == CheckSeverity::Warning ? 1 : 2;
}

// Findings with equal texts: the same key and values (cheaper than putting each into words).
QString messageKey(const MessageText& text)
{
    QString key = QString::fromStdString(text.key);
    // The control character sets the pairs apart, so that neighbouring names and values do not run
    // together into the key of a different message.
    for (const auto& [name, value] : text.values)
        key += QLatin1Char('\x1f') + name + QLatin1Char('=') + value.text();
    return key;
}

// simplified() turns line breaks and runs of white space into single spaces, so the text fits on
// one line. Beyond 24 UTF-16 units the rest is replaced by an ellipsis.
QString shortText(const std::string& text)
{
    const QString all = QString::fromStdString(text).simplified();
    return all.size() <= 24 ? all : all.left(24) + QChar(0x2026);
}

} // namespace

bool CheckGroup::fixable() const
{
    // One finding with a fix is enough; others in the group may have none.
    return std::any_of(findings.begin(), findings.end(),
                       [](const CheckFinding* f) { return f->fix.has_value(); });
}

std::vector<CheckGroup> groupFindings(const CheckReport& report, const Translations& translations)
{
    std::vector<CheckGroup> groups;
    // Holds positions in `groups` rather than pointers, because push_back may move the groups. The
    // positions stop being valid at the final sort, after which the map is no longer used.
    std::map<std::tuple<CheckRule, int, QString>, std::size_t> index;
    for (const CheckFinding& finding : report.findings) {
        const auto key = std::make_tuple(finding.rule, finding.element, messageKey(finding.message));
        // For a new key the stored size is exactly the position that push_back fills next.
        auto [at, added] = index.try_emplace(key, groups.size());
        if (added)
            groups.push_back(CheckGroup{
                finding.rule, finding.element, formatMessageText(finding.message, translations), {}, {}});
        CheckGroup& group = groups[at->second];
        group.findings.push_back(&finding);
        // This skips only a repeat of the row just added; sorting and std::unique below remove the
        // others. Findings without a row add nothing here but still belong to the group.
        if (finding.row > 0 && (group.rows.empty() || group.rows.back() != finding.row))
            group.rows.push_back(finding.row);
    }
    for (CheckGroup& group : groups) {
        std::sort(group.rows.begin(), group.rows.end());
        group.rows.erase(std::unique(group.rows.begin(), group.rows.end()), group.rows.end());
    }
    // The stable sort keeps groups of equal severity in the order in which the report first
    // mentions them.
    std::stable_sort(groups.begin(), groups.end(), [](const CheckGroup& a, const CheckGroup& b) {
        return severityRank(a.severity()) < severityRank(b.severity());
    });
    return groups;
}

// Expects rows in ascending order without repeats, as groupFindings leaves them. Three or more
// consecutive rows become a range, two stay single: 1, 2, 3, 5, 6 gives "1–3, 5, 6".
QString rowRangesText(const std::vector<std::int64_t>& rows, int shown)
{
    QStringList parts;
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        // `shown` limits the parts, not the rows, so a long range counts once. The ellipsis is
        // added on top of that number and stands for the runs still to come.
        if (int(parts.size()) == shown) {
            parts << QStringLiteral("…");
            break;
        }
        if (j - i >= 2)
            parts << QStringLiteral("%1–%2").arg(rows[i]).arg(rows[j]);
        else
            for (std::size_t k = i; k <= j && int(parts.size()) < shown; ++k)
                parts << QString::number(rows[k]);
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}

QString elementDescription(const Template& design, int element, const Translations& translations)
{
    // An index outside the design, such as a negative one, is described as the label itself.
    if (element < 0 || std::size_t(element) >= design.elements().size())
        return lookupText(translations, "preflight.element.label", u"label");
    const TemplateElement& e = design.elements()[std::size_t(element)];
    const std::string type = e.type();
    QString kind;
    if (type == "barcode")
        kind = lookupText(translations, "preflight.element.barcode", u"barcode");
    else if (type == "qrcode")
        kind = lookupText(translations, "preflight.element.qrcode", u"2D code");
    else if (type == "image")
        kind = lookupText(translations, "preflight.element.image", u"picture");
    else if (type == "shape")
        kind = lookupText(translations, "preflight.element.shape", u"shape");
    else
        kind = lookupText(translations, "preflight.element.text", u"text");
    QString name;
    // A field that is missing or empty falls through to the static text. Pictures and shapes
    // without a field are named by their kind alone.
    if (const auto field = e.field(); field && !field->empty())
        name = shortText(*field);
    else if (type != "image" && type != "shape")
        name = shortText(e.staticText());
    return name.isEmpty() ? kind : kind + QStringLiteral(" ‘") + name + QStringLiteral("’");
}

QString groupLine(const CheckGroup& group, const Template& design, const Translations& translations)
{
    // The length is passed along because data() need not end in a null character.
    QStringList parts{
        QString::fromLatin1(checkRuleId(group.rule).data(), qsizetype(checkRuleId(group.rule).size())),
        elementDescription(design, group.element, translations)};
    // The count chooses between singular and plural: rows 4, 5 and 6 read "rows 4–6" in the
    // English text. A group without rows leaves this part out.
    if (!group.rows.empty())
        parts << formatMessage(lookupText(translations, "preflight.report.rows",
                                          u"{count, plural, one {row} other {rows}} {rows}"),
                               translations.locale,
                               {{QStringLiteral("count"), qint64(group.rows.size())},
                                {QStringLiteral("rows"), rowRangesText(group.rows)}},
                               u"{count, plural, one {row} other {rows}} {rows}");
    parts << group.message;
    return parts.join(QStringLiteral(" · "));
}

QString summaryText(const CheckSummary& summary, const Translations& translations)
{
    // Only errors and warnings are looked at, so findings of another severity do not change this
    // answer.
    if (summary.errors == 0 && summary.warnings == 0)
        return lookupText(translations, "preflight.summary.clean", u"No problems found");
    // `both` is 1 only when both counts are above zero, and it supplies the comma: 2 errors and 1
    // warning read "2 errors, 1 warning", while 2 errors alone read "2 errors".
    const char16_t* pattern = u"{errors, plural, =0 {} one {# error} other {# errors}}"
                              u"{both, plural, =1 {, } other {}}"
                              u"{warnings, plural, =0 {} one {# warning} other {# warnings}}";
    return formatMessage(
        lookupText(translations, "preflight.summary.counts", pattern), translations.locale,
        {{QStringLiteral("errors"), qint64(summary.errors)},
         {QStringLiteral("warnings"), qint64(summary.warnings)},
         {QStringLiteral("both"), qint64(summary.errors > 0 && summary.warnings > 0 ? 1 : 0)}},
        pattern);
}

} // namespace tagsmith
