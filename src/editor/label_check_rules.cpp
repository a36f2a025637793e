/*
 * Checks a label run and reports each problem as a CheckFinding with a rule, a message and, where
 * possible, a fix. The constructor builds the page content and gathers column names and facts
 * about each element, which the other methods read. runFindings() covers what holds for the run as
 * a whole: sheet slots, element bounds, missing columns and the background. checkLabel() covers
 * what depends on a row, by way of elementFindings() and the text, image and symbol checks. It
 * also hands out the values of unique codes, and duplicate() words the finding for two that are
 * equal.
 */
#include "editor/label_check_rules.h"

#include "core/picture_address.h"
#include "core/text_trim.h"
#include "fields/field_errors.h"
#include "layout/slots.h"
#include "render/barcode_check.h"
#include "render/barcode_formats.h"
#include "render/element_geometry.h"
#include "render/label_fonts.h"
#include "render/label_painter.h"
#include "render/label_values.h"
#include "render/picture_cache.h"

#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace tagsmith {

namespace {

// Less than this past an edge is the rounding of fractions, not a mistake.
constexpr double kEdgeToleranceMm = 0.05;
// The text of the I2 message repeats this number, so the two have to change together.
constexpr double kLowestDpi = 150;
constexpr int kMissingGlyphsShown = 5;

MessageText text(const char* key, const char* english, MessageValues values = {})
{
    return MessageText{key, english, std::move(values)};
}

double tenths(double mm)
{
    // Rounding up keeps a small overrun from showing as 0: 0.06 mm shows as 0.1. The 1e-9 takes
    // off floating-point noise, since ceil would otherwise turn 3.0000000000000004 into 4 and show
    // 0.4 for 0.3 mm.
    return std::ceil(mm * 10 - 1e-9) / 10;
}

QString shortText(const std::string& value, qsizetype at = 40)
{
    const QString text = QString::fromStdString(value);
    // The limit counts UTF-16 units and the ellipsis comes on top, so a text cut at 40 is 41 units
    // long.
    return text.size() <= at ? text : text.left(at) + QChar(0x2026);
}

// "logo.png" of a path or address; the start of anything else (a data: address).
QString pictureName(const QString& address)
{
    if (address.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
        return address.left(24) + QChar(0x2026);
    // Parsing an address as a URL leaves its query out of the file name. A plain path skips this
    // step, because characters such as "#" or "?" in it would be read as URL syntax.
    const QString path = address.contains(QLatin1String("://")) ? QUrl(address).path() : address;
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? shortText(address.toStdString()) : name;
}

CheckRule ruleOf(BarcodeRule rule)
{
    // B6 leaves the switch for the shared return below, which gives the function a result on every
    // path. fixOf() treats Upper the same way.
    switch (rule) {
    case BarcodeRule::B1:
        return CheckRule::B1;
    case BarcodeRule::B2:
        return CheckRule::B2;
    case BarcodeRule::B3:
        return CheckRule::B3;
    case BarcodeRule::B4:
        return CheckRule::B4;
    case BarcodeRule::B5:
        return CheckRule::B5;
    case BarcodeRule::B6:
        break;
    }
    return CheckRule::B6;
}

FixKind fixOf(ValueFix fix)
{
    switch (fix) {
    case ValueFix::CheckDigit:
        return FixKind::CheckDigit;
    case ValueFix::Pad:
        return FixKind::Pad;
    case ValueFix::Upper:
        break;
    }
    return FixKind::Upper;
}

// A column of the data the design's column name was most likely meant to be: the same name
// in another case, or with spaces, dashes and underscores written differently.
std::optional<std::string> similarColumn(const std::string& wanted,
                                         const std::unordered_set<std::string>& columns)
{
    // Folding keeps letters, digits and bytes from 0x80 up, so "Net Price", "net-price" and
    // "NET_PRICE" all become "netprice". The high bytes stay because they belong to UTF-8
    // characters that tell names apart. The loop reads unsigned char because isalnum is undefined
    // for negative values.
    const auto folded = [](const std::string& name) {
        std::string out;
        for (const unsigned char c : name)
            if (std::isalnum(c) || c >= 0x80)
                out += char(std::tolower(c));
        return out;
    };
    const std::string key = folded(wanted);
    // An unordered set has no dependable order, so of several matching columns the smallest name
    // wins and the suggestion stays the same from run to run.
    std::optional<std::string> found;
    for (const std::string& column : columns)
        if (folded(column) == key && (!found || column < *found))
            found = column;
    return found;
}

// The box the painter fits a code into: a square for the square 2D symbologies.
QRectF symbolBox(const TemplateElement& element, const std::string& symbology, const QRectF& box)
{
    if (element.type() != "qrcode" || !isSquareSymbology(symbology))
        return box;
    // The square is centred in the box: a 30 x 20 mm box gives a 20 x 20 mm square that starts 5
    // mm further right.
    const double side = std::min(box.width(), box.height());
    return QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
}

std::optional<std::string> plainColumnOf(const TemplateElement& element, const ElementFields* fields)
{
    if (fields && fields->field)
        return std::nullopt; // a template in the bound field names its own columns
    return element.field();
}

} // namespace

bool isUniqueElement(const TemplateElement& element)
{
    return boolOr(element.json, "unique", false);
}

// Copies are raised to at least 1 because checkLabel() divides by m_copies.
LabelChecker::LabelChecker(const CheckRequest& request, const ProductList& labels, int copies)
    : m_request(request), m_labels(labels), m_copies(std::max(1, copies)),
      m_content(makeSheetPageContent(request.design, labels, request.paper, CutLineStyle::Corner,
                                     request.pictures, false, request.job))
{
    m_content.labelOptions.screenMarks = false;
    const QSizeF label = m_content.geometry.labelMm;
    const bool tent = m_content.geometry.tentCards;
    // A tent card's label height covers two faces, so a 90 x 100 mm card is checked against a face
    // of 90 x 50 mm. The element checks measure against this face and not against the whole label.
    m_faceMm = QSizeF(label.width(), tent ? label.height() / 2 : label.height());
    const DesignFields& fields = *m_content.labelOptions.fields;
    // When no template depends on the label's position, the copies of a row are alike and one
    // check can serve them all. With 3 rows and 4 copies, m_alike is 4 and labels 0, 4 and 8 are
    // examined. Without rows the whole run is one block, and the lower bound of 1 keeps the modulo
    // in checkLabel() defined for an empty run.
    if (!fields.usesPosition)
        m_alike = request.rows->empty() ? std::max<std::int64_t>(1, std::int64_t(labels.size())) : m_copies;
    // Names are gathered from all rows, so a column counts as present even if a single row has it.
    // "id" and names that begin with an underscore are not counted as data columns.
    for (const ProductRow& row : *request.rows)
        for (const RowField& field : row) {
            const std::string_view key = field.key();
            if (key != "id" && !key.starts_with('_'))
                m_columns.emplace(key);
        }
    const auto& elements = request.design.elements();
    // m_elements runs parallel to the design's elements: the same index names the same element in
    // both, and of() and the checks below depend on that.
    for (std::size_t i = 0; i < elements.size(); ++i)
        m_elements.push_back(
            ElementInfo{plainColumnOf(elements[i], fields.of(i)), isUniqueElement(elements[i])});
}

CheckFinding LabelChecker::of(CheckRule rule, int element, MessageText message) const
{
    CheckFinding finding;
    finding.rule = rule;
    finding.element = element;
    // An index of -1 marks a finding about the run, the sheet or a picture not yet tied to an
    // element. Its elementId and field then stay empty unless the caller fills them in.
    if (element >= 0) {
        const TemplateElement& e = m_request.design.elements()[std::size_t(element)];
        finding.elementId = e.id();
        finding.field = m_elements[std::size_t(element)].column.value_or(std::string());
    }
    finding.message = std::move(message);
    return finding;
}

// These findings are made once for the run, so apart from the page and slot of L2 they carry no
// label position.
std::vector<CheckFinding> LabelChecker::runFindings() const
{
    std::vector<CheckFinding> found;
    const auto labelCount = std::int64_t(m_labels.size());
    const std::int64_t rowCount = std::int64_t(m_request.rows->size());
    if (labelCount == 0)
        found.push_back(
            of(CheckRule::L3, -1, text("preflight.rules.l3_empty", "There are no labels to print")));
    // The finding needs both a quantity above the copies in use and a total above the limit. For
    // 100 rows with 80 asked and 50 copies in use, the message names 8000 labels asked for and 50
    // copies of each row. The product is formed in double, so a huge typed quantity cannot
    // overflow an integer.
    if (const auto asked = m_request.requestedQuantity;
        asked && rowCount > 0 && *asked > m_copies &&
        double(rowCount) * std::floor(*asked) > MAX_PRINTED_LABELS)
        found.push_back(
            of(CheckRule::L3, -1,
               text("preflight.rules.l3_limit",
                    "{asked} labels were asked for, but copies print at most 5000: {copies, plural, "
                    "one {# copy} other {# copies}} of each row",
                    {{QStringLiteral("asked"), double(rowCount) * std::floor(*asked)},
                     {QStringLiteral("copies"), m_copies}})));

    // L2: slots that lie past the paper and hold a label.
    const SheetGeometry& g = m_content.geometry;
    const QRectF paper =
        QRectF(QPointF(0, 0), g.pageMm)
            .adjusted(-kEdgeToleranceMm, -kEdgeToleranceMm, kEdgeToleranceMm, kEdgeToleranceMm);
    const int perPage = g.slotsPerPage();
    std::vector<double> beyond(std::size_t(perPage), 0);
    bool anyBeyond = false;
    // Slots are numbered row by row, so with 3 columns slot 7 lies in row 2, column 1, all counted
    // from 0. When singleLabel is set, the loop does not run and no slot is tested.
    for (int slot = 0; slot < perPage && !g.singleLabel; ++slot) {
        const QRectF rect = g.slotRect(slot / g.cols, slot % g.cols);
        if (paper.contains(rect))
            continue;
        // Sides that lie inside the paper give negative numbers, so the maximum picks the side
        // that overhangs furthest.
        beyond[std::size_t(slot)] = std::max({paper.left() - rect.left(), rect.right() - paper.right(),
                                              paper.top() - rect.top(), rect.bottom() - paper.bottom()});
        anyBeyond = true;
    }
    if (anyBeyond) {
        // Pages count from 1 here, and 0 means that no label of the run lands on an overhanging
        // slot. Such a slot is not reported, so a short run that stops before the bad slots raises
        // nothing. The start slot is part of the position, as it shifts where the first labels go.
        std::vector<std::int64_t> firstPage(std::size_t(perPage), 0);
        for (std::int64_t i = 0; i < labelCount; ++i) {
            const SlotPosition at = slotOfPrintIndex({i, perPage, g.cols, double(g.startSlot)});
            auto& page = firstPage[std::size_t(at.positionOnPage)];
            if (beyond[std::size_t(at.positionOnPage)] > 0 && page == 0)
                page = at.pageIndex + 1;
        }
        for (int slot = 0; slot < perPage; ++slot) {
            if (firstPage[std::size_t(slot)] == 0)
                continue;
            // Each slot is reported once, with the first page it is used on, however many pages
            // repeat it.
            CheckFinding finding = of(CheckRule::L2, -1,
                                      text("preflight.rules.l2", "Slot {slot} lies {mm} mm beyond the paper",
                                           {{QStringLiteral("slot"), slot + 1},
                                            {QStringLiteral("mm"), tenths(beyond[std::size_t(slot)])}}));
            finding.page = firstPage[std::size_t(slot)];
            finding.slot = slot + 1;
            found.push_back(std::move(finding));
        }
    }

    const auto& elements = m_request.design.elements();
    const QRectF face(QPointF(0, 0), m_faceMm);
    const DesignFields& fields = *m_content.labelOptions.fields;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const TemplateElement& element = elements[i];
        const int index = int(i);
        // L1: the element's turned bounds, a shape's stroke included, against the label.
        const QRectF bounds = elementBoundsMm(element, m_faceMm);
        // Half of the border width counts as lying outside the shape's bounds, converted from CSS
        // pixels to millimetres. A negative width counts as 0.
        const double reach =
            element.type() == "shape" ? std::max(0.0, element.style().borderWidth()) * kMmPerCssPixel / 2 : 0;
        const QRectF inked = bounds.adjusted(-reach, -reach, reach, reach);
        // The result is negative while the element lies fully inside. On a 50 mm wide label a
        // right edge at 50.04 mm is let through, while one at 50.06 mm is reported as 0.1 mm.
        const double past = std::max({face.left() - inked.left(), inked.right() - face.right(),
                                      face.top() - inked.top(), inked.bottom() - face.bottom()});
        if (past > kEdgeToleranceMm)
            found.push_back(of(CheckRule::L1, index,
                               text("preflight.rules.l1", "The element reaches {mm} mm past the label's edge",
                                    {{QStringLiteral("mm"), tenths(past)}})));
        // Without rows there are no columns to compare with. This skips the rest of the loop body,
        // so a check that needs no data has to stand above this line.
        if (m_request.rows->empty())
            continue;
        // F2: columns the design reads that the data lacks.
        std::vector<std::string> wanted;
        if (const auto& column = m_elements[i].column)
            wanted.push_back(*column);
        // A template in the bound field and one in the static text may each read several columns,
        // and all of those names are looked up.
        if (const ElementFields* templates = fields.of(i))
            for (const FieldTemplatePtr& compiled : {templates->field, templates->staticText})
                if (compiled)
                    for (std::string& name : fieldNamesOf(*compiled))
                        wanted.push_back(std::move(name));
        for (const std::string& column : wanted) {
            if (column.empty() || m_columns.count(column))
                continue;
            CheckFinding finding =
                of(CheckRule::F2, index,
                   text("preflight.rules.f2",
                        "The data has no column “{column}”: every label prints the design's own text instead",
                        {{QStringLiteral("column"), QString::fromStdString(column)}}));
            finding.field = column;
            // The fix replaces an element's plain binding, so it is offered when the missing name
            // is that binding. A name read inside a template gets the finding without a fix.
            if (const auto similar = similarColumn(column, m_columns);
                similar && m_elements[i].column == column)
                finding.fix = CheckFix{FixKind::MapColumn, *similar, {}};
            found.push_back(std::move(finding));
        }
    }
    // The background is not in the element list, so pictureFinding() cannot name it and the id is
    // set by hand. A missing picture is reported here, while a low resolution finding is dropped.
    if (const auto background = m_request.design.background().image(); background && !background->empty())
        if (auto missing = pictureFinding(QString::fromStdString(*background), face, "fill");
            missing && missing->rule == CheckRule::I1) {
            missing->elementId = "background";
            found.push_back(std::move(*missing));
        }
    return found;
}

std::optional<CheckFinding> LabelChecker::emptyBoundColumn(int element, const ProductRow& row) const
{
    const auto& column = m_elements[std::size_t(element)].column;
    // A column that no row has is left to F2 in runFindings(), which reports it once for the run
    // and not again for each label.
    if (!column || column->empty() || !m_columns.count(*column))
        return std::nullopt;
    const auto value = row.value(*column);
    const std::string type = m_request.design.elements()[std::size_t(element)].type();
    // A code counts blank values as empty, as the painter does.
    const bool empty =
        !value || (type == "text" || type == "image" ? value->empty() : trimSpace(*value).empty());
    if (!empty)
        return std::nullopt;
    return of(CheckRule::F1, element,
              text("preflight.rules.f1", "The column “{column}” is empty in this row",
                   {{QStringLiteral("column"), QString::fromStdString(*column)}}));
}

void LabelChecker::textFindings(int element, const FieldScope& scope, const LabelText* text, Scratch& scratch,
                                std::vector<CheckFinding>& out) const
{
    const TemplateElement& e = m_request.design.elements()[std::size_t(element)];
    const DesignFields& fields = *m_content.labelOptions.fields;
    // The value is worked out apart from the layout in `text`, because errors and empty values
    // have to be known even when the element has no laid-out text. A template error ends the check
    // here, so the fit and glyph rules are not asked about it.
    const ElementValue value = textElementValue(e, fields.of(std::size_t(element)), scope);
    if (value.error) {
        out.push_back(of(CheckRule::E1, element, fieldErrorText(*value.error)));
        return;
    }
    if (value.text.empty() || !text)
        return;
    if (!text->layout.fits) {
        const FittedText& layout = text->layout;
        // The message counts lines when whole lines are hidden and otherwise gives the overflow in
        // millimetres. The helper is called as tagsmith::text because the parameter `text` hides
        // it.
        CheckFinding finding =
            layout.hiddenLines > 0
                ? of(CheckRule::T1, element,
                     tagsmith::text(
                         "preflight.rules.t1_lines",
                         "The text overflows its box: {lines, plural, one {# line does} other {# lines "
                         "do}} not show",
                         {{QStringLiteral("lines"), layout.hiddenLines}}))
                : of(CheckRule::T1, element,
                     tagsmith::text("preflight.rules.t1_mm", "The text overflows its box by {mm} mm",
                                    {{QStringLiteral("mm"), tenths(layout.overflowMm)}}));
        finding.value = shortText(value.text, 200).toStdString();
        // Shrinking is offered where the text then fits at the element's smallest size.
        const auto style = e.style();
        TextFitRule rule = textFitRuleOf(style);
        // The trial runs for text that neither shrinks already nor belongs to a size group. It
        // changes a local copy of the rule and fits the same text again in the same box, so the
        // design stays as it is. The size found goes into the fix.
        if (!rule.shrink && rule.group.empty()) {
            rule.shrink = true;
            const FittedText shrunk = fitText(TextFitRequest{
                fittedTextStart(value.text), resolveFontFamily(e, m_content.labelOptions.fontFamilyOverride),
                style.fontWeight() == "bold", style.fontStyle() == "italic", fontSizeOf(style),
                text->boxMm.size(), verticalAlignFrom(style.verticalAlign()), rule, std::nullopt});
            if (shrunk.fits)
                finding.fix = CheckFix{FixKind::ShrinkToFit, formatNumber(shrunk.fontSizePt), {}};
        }
        out.push_back(std::move(finding));
    }
    // T3: characters the font lacks; the text engine draws them in another font, or as a box.
    const QFont& font = text->font;
    // The point size is left out of the key because it does not decide which characters a font
    // covers. Elements that differ in size alone then share one QRawFont in the scratch.
    const QString key = font.family() + QLatin1Char('/') + QString::number(font.weight()) + QLatin1Char('/') +
                        QString::number(int(font.style()));
    auto found = scratch.fonts.find(key);
    if (found == scratch.fonts.end())
        found = scratch.fonts.emplace(key, QRawFont::fromFont(font)).first;
    const QRawFont& raw = found->second;
    // An invalid raw font cannot say which characters it supports, so no T3 finding is made from
    // it.
    if (!raw.isValid())
        return;
    const QString shown = fittedTextStart(value.text);
    QString missing;
    int missingCount = 0;
    // The search stops after five different missing characters, which is enough for the message
    // and keeps long texts cheap.
    for (qsizetype i = 0; i < shown.size() && missingCount < kMissingGlyphsShown; ++i) {
        char32_t c = shown.at(i).unicode();
        qsizetype length = 1;
        // A character outside the basic plane takes two UTF-16 units, so both halves are joined
        // before the font is asked. Adding length - 1 to i below, together with the loop's own
        // step, moves past both of them.
        if (shown.at(i).isHighSurrogate() && i + 1 < shown.size()) {
            c = QChar::surrogateToUcs4(shown.at(i), shown.at(i + 1));
            length = 2;
        }
        const QString character = shown.mid(i, length);
        i += length - 1;
        // Spaces, control and format characters and combining marks are passed over, as they need
        // no visible glyph of their own.
        if (QChar::isSpace(c) || QChar::category(c) == QChar::Other_Control ||
            QChar::category(c) == QChar::Other_Format || QChar::category(c) == QChar::Mark_NonSpacing)
            continue;
        // `missing` is both the text to show and the record of what was found, so a character that
        // occurs many times is listed once.
        if (raw.supportsCharacter(c) || missing.contains(character))
            continue;
        missing += character;
        ++missingCount;
    }
    if (missing.isEmpty())
        return;
    CheckFinding finding =
        of(CheckRule::T3, element,
           tagsmith::text("preflight.rules.t3",
                          "{font} has no glyph for “{chars}”: it prints in another font or as "
                          "a box",
                          {{QStringLiteral("font"), QString::fromStdString(resolveFontFamily(
                                                        e, m_content.labelOptions.fontFamilyOverride))},
                           {QStringLiteral("chars"), missing}}));
    finding.value = shortText(value.text, 200).toStdString();
    out.push_back(std::move(finding));
}

void LabelChecker::symbolFindings(int element, const ProductRow& row, const FieldScope& scope,
                                  std::vector<CheckFinding>& out,
                                  std::vector<std::pair<int, std::string>>& uniques) const
{
    const TemplateElement& e = m_request.design.elements()[std::size_t(element)];
    const ElementFields* templates = m_content.labelOptions.fields->of(std::size_t(element));
    const ElementValue value = symbolElementValue(e, templates, scope, kDefaultBarcodeValue);
    if (value.error) {
        out.push_back(of(CheckRule::E1, element, fieldErrorText(*value.error)));
        return;
    }
    if (value.text.empty())
        return;
    const std::string symbology = resolveSymbology(e.type(), e.barcodeFormat()).value_or("code128");
    // The unique value is taken after normalizing, so two spellings that lead to the same code
    // compare as equal. It is also taken before the barcode rules run, so a value that breaks one
    // of them still takes part in the duplicate check.
    const std::string normalized = normalizeBarcodeValue(symbology, value.text);
    if (m_elements[std::size_t(element)].unique)
        uniques.emplace_back(element, normalized);
    // The rules are given the square that the code is fitted into, not the element's full box, so
    // size limits are judged at the size that prints.
    const QRectF box = symbolBox(e, symbology, elementBoxMm(e, m_faceMm));
    const SymbolRequest request = buildSymbolRequest(e, symbology, normalized);
    // Where a fix writes: the column the value came from, or the design's own text; a value a
    // template made has nowhere to go.
    std::optional<std::string> source;
    // `source` has three states: no value means there is nowhere to write, an empty string means
    // the design's static text, and a name means that column. A code without a binding reads
    // "sku". If that cell is blank and the element has static text, a fix goes to the static text.
    if (!templates) {
        const auto field = e.field();
        const std::string column = field && !field->empty() ? *field : std::string("sku");
        const auto rowValue = row.value(column);
        if (rowValue && !trimSpace(*rowValue).empty())
            source = column;
        else if (!e.staticText().empty())
            source = std::string();
    }
    for (BarcodeFinding& found : checkBarcodeValue(request, box.size())) {
        CheckFinding finding = of(ruleOf(found.rule), element, std::move(found.message));
        finding.value = normalized;
        if (source && !source->empty())
            finding.field = *source;
        // A finding whose value came from a template is still reported, but without its fix, since
        // source is empty then.
        if (found.fix && source)
            finding.fix = CheckFix{fixOf(found.fixKind), std::move(*found.fix), *source};
        out.push_back(std::move(finding));
    }
}

std::optional<CheckFinding> LabelChecker::pictureFinding(const QString& address, const QRectF& boxMm,
                                                         const std::string& fit) const
{
    PictureCache& cache = m_request.pictures ? *m_request.pictures : PictureCache::shared();
    // With downloads off, a web picture is judged when the cache already holds it or knows that it
    // failed. Other addresses go straight on to loadImage().
    if (isWebPictureAddress(address.toStdString()) && !m_request.downloadPictures) {
        const PictureState state = cache.state(address);
        if (state != PictureState::Ready && state != PictureState::Failed)
            return std::nullopt; // not here yet: the window checks what it has
    }
    const PicturePtr picture = cache.loadImage(address);
    if (!picture) {
        // A picture that is still loading is not a missing one, so nothing is reported for it yet.
        if (cache.state(address) == PictureState::Pending)
            return std::nullopt;
        return of(CheckRule::I1, -1,
                  text("preflight.rules.i1", "The picture “{name}” is missing or cannot be read",
                       {{QStringLiteral("name"), pictureName(address)}}));
    }
    // A vector picture has no pixels to count, so the resolution rule does not apply to it.
    if (picture->isSvg() || picture->size.isEmpty())
        return std::nullopt;
    const QRectF placed = fittedPictureRect(QSizeF(picture->size), boxMm, fit);
    if (placed.isEmpty())
        return std::nullopt;
    // Pixels are divided by the printed size in inches, and the weaker axis decides. A picture 600
    // x 300 pixels placed at 101.6 x 50.8 mm gives 150 dpi on both axes and passes, while at 127 x
    // 63.5 mm it gives 120 and is reported. The test for an empty rectangle above keeps this from
    // dividing by zero.
    const double dpi = std::min(picture->size.width() / (placed.width() / 25.4),
                                picture->size.height() / (placed.height() / 25.4));
    if (dpi >= kLowestDpi)
        return std::nullopt;
    // The value is rounded down, so 149.9 dpi shows as 149 and the message does not claim 150 dpi
    // to be below 150.
    return of(CheckRule::I2, -1,
              text("preflight.rules.i2", "The picture prints at {dpi} dpi, below 150 dpi",
                   {{QStringLiteral("dpi"), int(std::floor(dpi))}}));
}

void LabelChecker::imageFindings(int element, const ProductRow& row, std::vector<CheckFinding>& out) const
{
    const TemplateElement& e = m_request.design.elements()[std::size_t(element)];
    const QString address = imageElementAddress(e, row);
    if (address.isEmpty())
        return;
    auto found = pictureFinding(address, elementBoxMm(e, m_faceMm), e.style().objectFit());
    if (!found)
        return;
    // pictureFinding() knows no element, so the finding is made anew through of() to gain the
    // element's index, id and column.
    CheckFinding finding = of(found->rule, element, std::move(found->message));
    // The address is cut because a data: address holds the whole picture and can be very long.
    finding.value = address.left(200).toStdString();
    out.push_back(std::move(finding));
}

std::vector<CheckFinding>
LabelChecker::elementFindings(std::int64_t index, Scratch& scratch,
                              std::vector<std::pair<int, std::string>>& uniques) const
{
    const ProductRow& row = m_labels[std::size_t(index)];
    const LabelPosition position = labelPositionAt(m_content, index);
    const FieldScope scope{&row, &position, m_content.labelOptions.job.get()};
    const std::vector<LabelText> texts = labelTexts(m_request.design, row, m_content.labelOptions, &position);
    auto text = texts.begin();
    std::vector<CheckFinding> found;
    const auto& elements = m_request.design.elements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const int element = int(i);
        const std::string type = elements[i].type();
        const LabelText* laidOut = nullptr;
        // `texts` and the elements are walked side by side, so this depends on labelTexts()
        // returning its entries in ascending element order. An element without an entry leaves
        // laidOut null, which textFindings() accepts.
        while (text != texts.end() && text->element < i)
            ++text;
        if (text != texts.end() && text->element == i)
            laidOut = &*text;
        if (type != "text" && type != "barcode" && type != "qrcode" && type != "image")
            continue;
        // An empty value is told once, and nothing else is asked of it.
        if (auto empty = emptyBoundColumn(element, row)) {
            found.push_back(std::move(*empty));
            continue;
        }
        if (type == "text")
            textFindings(element, scope, laidOut, scratch, found);
        else if (type == "image")
            imageFindings(element, row, found);
        else
            symbolFindings(element, row, scope, found, uniques);
    }
    return found;
}

void LabelChecker::checkLabel(std::int64_t index, Scratch& scratch, std::vector<CheckFinding>& out,
                              std::vector<UniqueValue>& uniques) const
{
    // The first label of each block of like labels does the work for the whole block, and calls
    // for the others return at once. A caller may therefore go through every index, but one that
    // skips the first label of a block loses that block's findings.
    if (index % m_alike != 0)
        return;
    std::vector<std::pair<int, std::string>> values;
    const std::vector<CheckFinding> found = elementFindings(index, scratch, values);
    const SheetGeometry& g = m_content.geometry;
    // The last block may be shorter than m_alike, so its end is held to the number of labels.
    const std::int64_t end = std::min<std::int64_t>(index + m_alike, std::int64_t(m_labels.size()));
    const bool hasRows = !m_request.rows->empty();
    for (std::int64_t label = index; label < end; ++label) {
        const SlotPosition at = slotOfPrintIndex({label, g.slotsPerPage(), g.cols, double(g.startSlot)});
        // Rows and copies count from 1: with 3 copies, label 7 is copy 2 of row 3. Without data
        // rows the row is 0 and the copy number runs through the whole run.
        const std::int64_t row = hasRows ? label / m_copies + 1 : 0;
        const auto copy = std::int32_t(hasRows ? label % m_copies + 1 : label + 1);
        for (const CheckFinding& finding : found) {
            // Each label of the block gets its own copy of the finding with its own place. The
            // reference is used before the next emplace_back, which may move the vector's
            // contents.
            CheckFinding& placed = out.emplace_back(finding);
            placed.row = row;
            placed.copy = copy;
            placed.page = at.pageIndex + 1;
            placed.slot = at.positionOnPage + 1;
        }
        for (const auto& [element, value] : values)
            uniques.push_back(
                UniqueValue{element, value, label, row, copy, at.pageIndex + 1, at.positionOnPage + 1});
    }
}

CheckFinding LabelChecker::duplicate(const UniqueValue& again, const UniqueValue& first) const
{
    const QString value = shortText(again.value);
    // Two labels of the same row are told apart by copy, others by row. Without data rows both
    // rows are 0, so the wording with the copy number is used.
    CheckFinding finding =
        again.row == first.row
            ? of(CheckRule::B7, again.element,
                 text("preflight.rules.b7_copy", "“{value}” is also on copy {copy} of this row",
                      {{QStringLiteral("value"), value}, {QStringLiteral("copy"), first.copy}}))
            : of(CheckRule::B7, again.element,
                 text("preflight.rules.b7", "“{value}” is also on row {row}",
                      {{QStringLiteral("value"), value}, {QStringLiteral("row"), qint64(first.row)}}));
    // The finding is placed on the later label, `again`, while the earlier one appears in the
    // message alone. The full value is kept here, although the message shows a shortened one.
    finding.row = again.row;
    finding.copy = again.copy;
    finding.page = again.page;
    finding.slot = again.slot;
    finding.value = again.value;
    return finding;
}

} // namespace tagsmith
