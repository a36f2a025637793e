/*
 * Turns the text of a gLabels template file into label sheets, and keeps an entry with its reason
 * for a template that cannot become one. A template passes through two steps: readTemplate
 * collects raw attributes while the XML reader moves forward, then buildSheet interprets them
 * without touching the reader. The helpers that read shape, paper and layout share a convention:
 * fill the sheet and return true, or call refuse and return false. Aliases are copied from the
 * finished entry, and equivalents are resolved last, because they may point to a template further
 * down the file.
 */
#include "catalog/glabels_templates.h"

#include "layout/length_guard.h"

#include <QXmlStreamReader>

#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace tagsmith {

namespace {

// An inch is 72 points or 25.4 mm, so one point is about 0.353 mm.
constexpr double kMmPerPoint = 25.4 / 72.0;

// The paper ids gLabels' paper table names, with their sizes. The three the print settings
// know by name keep it; every other one is a custom paper of its size.
struct GlabelsPaper {
    // Compared exactly, case included, so "a4" does not find A4.
    std::string_view id;
    NamedPaper paper;
};
// The count is part of the type: a new row needs it raised, or the table does not compile, and too
// high a count would leave blank papers at the end.
constexpr std::array<GlabelsPaper, 21> kPapers{{
    {"US-Letter", {"Letter", 215.9, 279.4}},
    {"A4", {"A4", 210, 297}},
    {"US-Legal", {"Legal", 215.9, 355.6}},
    {"US-Executive", {"Custom", 184.15, 266.7}},
    {"A3", {"Custom", 297, 420}},
    {"A5", {"Custom", 148, 210}},
    {"A6", {"Custom", 105, 148}},
    {"A7", {"Custom", 74, 105}},
    {"B4", {"Custom", 250, 353}},
    {"B5", {"Custom", 176, 250}},
    {"B6", {"Custom", 125, 176}},
    {"RA3", {"Custom", 305, 430}},
    {"RA4", {"Custom", 215, 305}},
    {"SRA3", {"Custom", 320, 450}},
    {"SRA4", {"Custom", 225, 320}},
    {"number10", {"Custom", 104.775, 241.3}},
    {"monarch", {"Custom", 98.425, 190.5}},
    {"c5", {"Custom", 162, 229}},
    {"c6", {"Custom", 114, 162}},
    {"dl", {"Custom", 110, 220}},
    {"A2", {"Custom", 420, 594}},
}};

// What one <Template> element says, before it becomes a sheet.
struct LabelElement {
    QString kind; // "Label-rectangle", ...
    QXmlStreamAttributes attributes;
    // Every grid found is kept, although a sheet takes just one, so that buildSheet can tell none
    // from several.
    std::vector<QXmlStreamAttributes> layouts;
};

// The entry holds only names and description at first; it has neither sheet nor refusal until
// buildSheet has run.
struct TemplateRecord {
    GlabelsTemplate entry;
    QXmlStreamAttributes attributes;
    std::vector<LabelElement> labels;
    std::vector<std::pair<std::string, std::string>> aliases; // brand, part
};

// An absent attribute and a blank one both give an empty string, so callers test for empty alone.
std::string text(const QXmlStreamAttributes& attributes, const char* name)
{
    return attributes.value(QLatin1String(name)).toString().trimmed().toStdString();
}

// Dropping the sheet keeps a refused entry from also offering one to print. `problem` is not
// touched here, so a geometry refusal sets it separately.
void refuse(GlabelsTemplate& entry, TemplateRefusal refusal, std::string detail = {})
{
    entry.sheet.reset();
    entry.refusal = refusal;
    entry.detail = std::move(detail);
}

// Expects the reader on the label's start tag and leaves it on the matching end tag. Name and
// attributes are copied before the loop, since reading on replaces them.
LabelElement readLabel(QXmlStreamReader& xml)
{
    LabelElement label{xml.name().toString(), xml.attributes(), {}};
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("Layout"))
            label.layouts.push_back(xml.attributes());
        // Moves to the child's end tag whatever it holds, so deeper elements are not mistaken for
        // the label's own. The child's attributes must be taken before this.
        xml.skipCurrentElement();
    }
    return label;
}

TemplateRecord readTemplate(QXmlStreamReader& xml, const QString& fileName)
{
    TemplateRecord t;
    t.attributes = xml.attributes();
    t.entry.file = fileName;
    t.entry.brand = text(t.attributes, "brand");
    t.entry.part = text(t.attributes, "part");
    // gLabels 2 named a template "<brand> <part>" in one attribute.
    if (t.entry.brand.empty() && t.entry.part.empty()) {
        const std::string name = text(t.attributes, "name");
        // The split is at the first space: "Brand 12 A" gives brand "Brand" and part "12 A".
        // Without a space the part stays empty, and buildSheet refuses the template.
        const auto space = name.find(' ');
        t.entry.brand = name.substr(0, space);
        t.entry.part = space == std::string::npos ? std::string() : name.substr(space + 1);
    }
    t.entry.description = text(t.attributes, "description");
    if (t.entry.description.empty())
        t.entry.description = text(t.attributes, "_description");
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        if (name.startsWith(QLatin1String("Label-"))) {
            t.labels.push_back(readLabel(xml));
            // readLabel has already consumed the element up to its end tag. Falling through to
            // skipCurrentElement would skip the rest of the template, later aliases included.
            continue;
        }
        if (name == QLatin1String("Template-alias") || name == QLatin1String("Alias")) {
            std::string brand = text(xml.attributes(), "brand"), part = text(xml.attributes(), "part");
            if (part.empty())
                part = text(xml.attributes(), "name");
            // An alias without a brand belongs to the template's own brand; one with neither part
            // nor name is dropped, as there is nothing to list it under.
            if (!part.empty())
                t.aliases.emplace_back(brand.empty() ? t.entry.brand : brand, part);
        }
        xml.skipCurrentElement();
    }
    return t;
}

// Lengths given in points or inches come out with long tails in millimetres (544.252 pt is
// 192.00001111 mm); a thousandth of a millimetre is far below what a printer places, and the
// sheet reads as its maker meant it.
std::optional<double> lengthAt(const QXmlStreamAttributes& attributes, const char* name,
                               std::optional<double> fallback = std::nullopt)
{
    // The fallback stands in for an absent attribute only. One that is present but unreadable
    // gives none, so a mistyped x0 refuses the template instead of quietly becoming 0.
    if (!attributes.hasAttribute(QLatin1String(name)))
        return fallback;
    const auto mm = glabelsLengthMm(attributes.value(QLatin1String(name)).toString());
    if (!mm)
        return mm;
    return std::round(*mm * 1000) / 1000;
}

std::optional<int> countAt(const QXmlStreamAttributes& attributes, const char* name)
{
    bool ok = false;
    // Base 0 follows the C prefixes, so "0x10" reads as 16 and "010" as 8. An absent attribute, a
    // minus sign or a fraction fails the conversion and gives none, as does a count outside 1 to
    // kMaxGridCount.
    const uint value = attributes.value(QLatin1String(name)).toString().trimmed().toUInt(&ok, 0);
    if (!ok || value < 1 || value > uint(kMaxGridCount))
        return std::nullopt;
    return int(value);
}

// The template's paper, or its refusal.
bool readPaper(const TemplateRecord& t, LabelSheet& sheet, GlabelsTemplate& entry)
{
    const std::string size = text(t.attributes, "size");
    // A template without a size is treated like "Other": it must give both width and height
    // itself, since lengthAt has no fallback here.
    if (size.empty() || size == "Other" || size == "other") {
        const auto width = lengthAt(t.attributes, "width"), height = lengthAt(t.attributes, "height");
        if (!width || !height) {
            refuse(entry, TemplateRefusal::BadValue, "paper width or height");
            return false;
        }
        sheet.paperWidth = *width;
        sheet.paperHeight = *height;
        sheet.paperSize = paperSizeNameFor(*width, *height);
        return true;
    }
    const auto paper = glabelsPaper(size);
    if (!paper) {
        refuse(entry, TemplateRefusal::UnknownPaper, "paper '" + size + "'");
        return false;
    }
    sheet.paperSize = std::string(paper->size);
    sheet.paperWidth = paper->width;
    sheet.paperHeight = paper->height;
    return true;
}

// The label's shape and size, or its refusal.
bool readShape(const LabelElement& label, LabelSheet& sheet, GlabelsTemplate& entry)
{
    const QXmlStreamAttributes& a = label.attributes;
    if (label.kind == QLatin1String("Label-rectangle")) {
        // Only `round` may be left out, which means square corners; a missing width or height
        // refuses the label.
        const auto width = lengthAt(a, "width"), height = lengthAt(a, "height"),
                   round = lengthAt(a, "round", 0.0);
        if (!width || !height || !round) {
            refuse(entry, TemplateRefusal::BadValue, "label width, height or round");
            return false;
        }
        sheet.shape = LabelShape::Rectangle;
        sheet.labelWidth = *width;
        sheet.labelHeight = *height;
        sheet.cornerRadius = *round;
        return true;
    }
    if (label.kind == QLatin1String("Label-round")) {
        const auto radius = lengthAt(a, "radius");
        if (!radius) {
            refuse(entry, TemplateRefusal::BadValue, "label radius");
            return false;
        }
        sheet.shape = LabelShape::Round;
        // The sheet stores the full extent, so a radius of 0.5in (12.7 mm) becomes a label 25.4 mm
        // wide and high.
        sheet.labelWidth = sheet.labelHeight = 2 * *radius;
        return true;
    }
    if (label.kind == QLatin1String("Label-ellipse")) {
        const auto width = lengthAt(a, "width"), height = lengthAt(a, "height");
        if (!width || !height) {
            refuse(entry, TemplateRefusal::BadValue, "label width or height");
            return false;
        }
        sheet.shape = LabelShape::Ellipse;
        sheet.labelWidth = *width;
        sheet.labelHeight = *height;
        return true;
    }
    if (label.kind == QLatin1String("Label-cd")) {
        refuse(entry, TemplateRefusal::CdLabel);
        return false;
    }
    // Reached by a label element of some other kind, whose name is kept as the detail.
    refuse(entry, TemplateRefusal::NoLabel, label.kind.toStdString());
    return false;
}

// Needs the label's width and height already in the sheet, because a single row or column takes
// its pitch from them.
bool readLayout(const QXmlStreamAttributes& a, LabelSheet& sheet, GlabelsTemplate& entry)
{
    const auto nx = countAt(a, "nx"), ny = countAt(a, "ny");
    const auto x0 = lengthAt(a, "x0", 0.0), y0 = lengthAt(a, "y0", 0.0);
    const auto dx = lengthAt(a, "dx", 0.0), dy = lengthAt(a, "dy", 0.0);
    // The counts have no default, so leaving out nx or ny refuses the template, while absent
    // offsets and pitches count as 0.
    if (!nx || !ny || !x0 || !y0 || !dx || !dy) {
        refuse(entry, TemplateRefusal::BadValue, "layout nx, ny, x0, y0, dx or dy");
        return false;
    }
    sheet.cols = *nx;
    sheet.rows = *ny;
    sheet.marginLeft = *x0;
    sheet.marginTop = *y0;
    // A single column's pitch is often written as 0: the label's own width says the same.
    sheet.pitchX = *nx > 1 ? *dx : sheet.labelWidth;
    // Rows work the same way. With ny 10 and dy "1in" the pitch is 25.4 mm; with ny 1 whatever dy
    // says is replaced by the label height.
    sheet.pitchY = *ny > 1 ? *dy : sheet.labelHeight;
    return true;
}

// Leaves the entry with either a sheet or a refusal, not both. The work is done on a local sheet
// that is stored only at the very end, so an early return cannot leave a half-filled one behind.
void buildSheet(TemplateRecord& t)
{
    GlabelsTemplate& entry = t.entry;
    LabelSheet sheet;
    sheet.brand = entry.brand;
    sheet.productCode = entry.part;
    sheet.description = entry.description;
    sheet.name = entry.name();
    sheet.id = entry.id();
    sheet.kept = Json{{"source", "glabels"}};
    if (entry.brand.empty() || entry.part.empty())
        return refuse(entry, TemplateRefusal::BadValue, "brand or part");
    if (t.labels.empty()) {
        // `equiv` counts only when the template has no label of its own. The part it names goes
        // into the detail, where resolveEquivalentTemplates later looks it up, so this text is
        // data and must stay the bare part.
        if (const std::string equiv = text(t.attributes, "equiv"); !equiv.empty())
            return refuse(entry, TemplateRefusal::UnknownEquivalent, equiv);
        return refuse(entry, TemplateRefusal::NoLabel);
    }
    if (t.labels.size() > 1)
        return refuse(entry, TemplateRefusal::SeveralShapes);
    const LabelElement& label = t.labels.front();
    // The shape is read first, so a disc label on an unknown paper is reported as a disc label. It
    // must also come before readLayout, which uses the label size.
    if (!readShape(label, sheet, entry) || !readPaper(t, sheet, entry))
        return;
    if (label.layouts.empty())
        return refuse(entry, TemplateRefusal::BadValue, "no Layout");
    if (label.layouts.size() > 1)
        return refuse(entry, TemplateRefusal::SeveralLayouts,
                      std::to_string(label.layouts.size()) + " layouts");
    if (!readLayout(label.layouts.front(), sheet, entry))
        return;
    // Runs once paper, label and grid are all filled in, since the check concerns how they fit
    // together. Only the first problem is reported, as text in the detail and as a value in
    // `problem`.
    if (const auto problems = acceptSheetAsMade(sheet); !problems.empty()) {
        refuse(entry, TemplateRefusal::BadGeometry, problemText(problems.front()));
        entry.problem = problems.front();
        return;
    }
    entry.sheet = std::move(sheet);
}

// The same geometry under another brand and part.
GlabelsTemplate renamed(const GlabelsTemplate& original, const std::string& brand, const std::string& part)
{
    GlabelsTemplate copy = original;
    copy.brand = brand;
    copy.part = part;
    if (copy.sheet) {
        // The copy's own brand and part are already replaced, which name() and id() below rely on.
        // A refused original has no sheet to rename, and its copy carries the same refusal, detail
        // and problem.
        copy.sheet->brand = brand;
        copy.sheet->productCode = part;
        copy.sheet->name = copy.name();
        copy.sheet->id = copy.id();
    }
    return copy;
}

} // namespace

std::string refusalKey(TemplateRefusal refusal)
{
    // There is no default case, so compilers that check enum switches can point out a refusal
    // added without a key.
    switch (refusal) {
    case TemplateRefusal::CdLabel:
        return "refused_cd";
    case TemplateRefusal::SeveralLayouts:
        return "refused_layouts";
    case TemplateRefusal::SeveralShapes:
        return "refused_shapes";
    case TemplateRefusal::NoLabel:
        return "refused_no_label";
    case TemplateRefusal::UnknownPaper:
        return "refused_paper";
    case TemplateRefusal::BadValue:
        return "refused_value";
    case TemplateRefusal::BadGeometry:
        return "refused_geometry";
    case TemplateRefusal::UnknownEquivalent:
        return "refused_equivalent";
    }
    return "refused_value";
}

std::string refusalText(TemplateRefusal refusal)
{
    // A new refusal needs a sentence here as well as a key in refusalKey; without one the text
    // comes out empty.
    switch (refusal) {
    case TemplateRefusal::CdLabel:
        return "CD and DVD labels (a round label with a centre hole) are not supported.";
    case TemplateRefusal::SeveralLayouts:
        return "Sheets with labels in more than one grid are not supported.";
    case TemplateRefusal::SeveralShapes:
        return "Sheets with more than one kind of label are not supported.";
    case TemplateRefusal::NoLabel:
        return "The template describes no label.";
    case TemplateRefusal::UnknownPaper:
        return "The template names a paper size this program does not know.";
    case TemplateRefusal::BadValue:
        return "The template has a length or count that cannot be read.";
    case TemplateRefusal::BadGeometry:
        return "The labels do not fit the paper as described.";
    case TemplateRefusal::UnknownEquivalent:
        return "The template refers to another product that is not installed.";
    }
    return {};
}

// Worked out at each call, so it follows a change of brand or part, whereas the id inside `sheet`
// is a copy that has to be set again.
std::string GlabelsTemplate::id() const
{
    return sheetIdFor(brand + " " + part);
}

std::optional<double> glabelsLengthMm(const QString& raw)
{
    const QString value = raw.trimmed();
    // Finds where the number ends and the unit begins. In "1e3mm" the "e" has a digit after it and
    // the number runs to "1e3"; in "1em" it stops at "1", leaving the unit "em", which is refused
    // below.
    qsizetype end = 0;
    while (end < value.size() && (value[end].isDigit() || value[end] == u'.' || value[end] == u'-' ||
                                  value[end] == u'+' || value[end] == u'e' || value[end] == u'E')) {
        // An exponent's "e" must be followed by a digit or a sign; "1em" is no number.
        if ((value[end] == u'e' || value[end] == u'E') &&
            !(end + 1 < value.size() &&
              (value[end + 1].isDigit() || value[end + 1] == u'-' || value[end + 1] == u'+')))
            break;
        ++end;
    }
    bool ok = false;
    // The scan only collects characters, so this conversion is what rejects "1.2.3", a lone sign
    // or an empty string. It expects a decimal point whatever the user's locale.
    const double number = value.left(end).toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    const QString unit = value.mid(end).trimmed();
    // Units match in exact case. "2.625in" gives 66.675 mm, and a bare "12" counts as points,
    // about 4.233 mm. The sign is not judged here: "-3mm" gives -3.
    static const std::map<QString, double> mmPerUnit = {
        {QString(), kMmPerPoint},     {QStringLiteral("pt"), kMmPerPoint},
        {QStringLiteral("in"), 25.4}, {QStringLiteral("mm"), 1.0},
        {QStringLiteral("cm"), 10.0}, {QStringLiteral("pc"), 12 * kMmPerPoint}};
    const auto it = mmPerUnit.find(unit);
    if (it == mmPerUnit.end())
        return std::nullopt;
    return number * it->second;
}

std::optional<NamedPaper> glabelsPaper(std::string_view id)
{
    for (const GlabelsPaper& known : kPapers)
        if (known.id == id)
            return known.paper;
    return std::nullopt;
}

Result<std::vector<GlabelsTemplate>> readGlabelsTemplates(const QByteArray& bytes, const QString& fileName)
{
    QXmlStreamReader xml(bytes);
    if (!xml.readNextStartElement())
        return Error{QStringLiteral("%1 is not an XML file (%2)").arg(fileName, xml.errorString()),
                     QStringLiteral("editor.sheets.not_glabels")};
    if (xml.name() != QLatin1String("Glabels-templates"))
        return Error{QStringLiteral("%1 is not a gLabels template file").arg(fileName),
                     QStringLiteral("editor.sheets.not_glabels")};
    std::vector<GlabelsTemplate> templates;
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("Template")) {
            // Skips the element with all its content, so a Template nested inside something else
            // is not picked up.
            xml.skipCurrentElement();
            continue;
        }
        TemplateRecord t = readTemplate(xml, fileName);
        // Must come before the aliases are made, since they copy the finished sheet or refusal.
        buildSheet(t);
        templates.push_back(t.entry);
        for (const auto& [brand, part] : t.aliases)
            templates.push_back(renamed(t.entry, brand, part));
    }
    // The loop ends in the same way at the closing tag and at broken XML, so only this check tells
    // them apart. An error discards the templates read so far.
    if (xml.hasError())
        return Error{QStringLiteral("%1 cannot be read at line %2: %3")
                         .arg(fileName)
                         .arg(xml.lineNumber())
                         .arg(xml.errorString()),
                     QStringLiteral("editor.sheets.not_glabels")};
    resolveEquivalentTemplates(templates);
    return templates;
}

void resolveEquivalentTemplates(std::vector<GlabelsTemplate>& templates)
{
    std::map<std::pair<std::string, std::string>, std::size_t> byPart;
    // Waiting entries are left out, so an `equiv` is not answered by another entry that still
    // lacks its geometry. When a brand and part occur twice, emplace keeps the first.
    for (std::size_t i = 0; i < templates.size(); ++i)
        if (templates[i].refusal != TemplateRefusal::UnknownEquivalent)
            byPart.emplace(std::pair{templates[i].brand, templates[i].part}, i);
    for (GlabelsTemplate& entry : templates) {
        if (entry.refusal != TemplateRefusal::UnknownEquivalent)
            continue;
        // For a waiting entry the detail holds the part named by `equiv`. One that is not found
        // stays as it is and can be resolved by a later call with a longer list.
        const auto it = byPart.find({entry.brand, entry.detail});
        if (it == byPart.end())
            continue;
        // The reference stays valid while `entry` is replaced: the list does not change size, and
        // an original is never itself a waiting entry.
        const GlabelsTemplate& original = templates[it->second];
        GlabelsTemplate resolved = renamed(original, entry.brand, entry.part);
        // Geometry or refusal comes from the original, but the entry keeps its own file, and its
        // own description if it has one.
        resolved.file = entry.file;
        if (!entry.description.empty()) {
            resolved.description = entry.description;
            if (resolved.sheet)
                resolved.sheet->description = entry.description;
        }
        entry = std::move(resolved);
    }
}

} // namespace tagsmith
