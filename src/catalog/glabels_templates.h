#pragma once

#include "core/result.h"
#include "layout/label_sheet.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace tagsmith {

// Reads label sheet templates in the gLabels 3 template format: a <Glabels-templates> file of
// <Template brand part size|width,height description> elements, each with one label element
// (<Label-rectangle width height round>, <Label-round radius>, <Label-ellipse width height>)
// holding a <Layout nx ny x0 y0 dx dy> grid; lengths carry a unit (pt, in, mm, cm, pc; none
// is points); `size` names a paper ("A4", "US-Letter", ... or "Other" with the template's own
// width and height). <Template-alias brand part> names another product with the same
// geometry, and a template with `equiv` takes the geometry of its brand's part of that name.

// Why a template cannot be printed here.
enum class TemplateRefusal {
    CdLabel,        // a disc label with its centre hole
    SeveralLayouts, // labels in more than one grid
    SeveralShapes,  // more than one kind of label on the sheet
    NoLabel,        // no label element at all
    UnknownPaper,
    BadValue,          // a length or count that does not read
    BadGeometry,       // labels outside the paper, overlapping ... (see `problem`)
    UnknownEquivalent, // `equiv` names a part the files do not hold
};

// A catalog key under "editor.sheets." and its English text for each refusal.
std::string refusalKey(TemplateRefusal refusal);
std::string refusalText(TemplateRefusal refusal);

struct GlabelsTemplate {
    std::string brand;
    std::string part;
    std::string description;
    QString file;
    // The sheet when it can be printed here: id sheetIdFor(brand + " " + part), name
    // "<brand> <part>".
    std::optional<LabelSheet> sheet;
    std::optional<TemplateRefusal> refusal;
    std::string detail;                  // what was refused, in English ("paper 'B5'")
    std::optional<SheetProblem> problem; // BadGeometry: the first rule broken

    std::string id() const;
    std::string name() const { return brand + " " + part; }
};

// Every template of one file, usable or not, in file order. Fails when the text is not XML or
// not a gLabels template file. `equiv` references are resolved within the file; those left
// open (another file's part) stay refused as UnknownEquivalent until
// resolveEquivalentTemplates sees the whole database.
Result<std::vector<GlabelsTemplate>> readGlabelsTemplates(const QByteArray& xml, const QString& fileName);

// Gives each template still waiting for its `equiv` part the geometry of that part of the same
// brand among `templates` (or that part's refusal).
void resolveEquivalentTemplates(std::vector<GlabelsTemplate>& templates);

// A gLabels length ("2.625in", "9pt", "0.5 cm", "12") in millimetres; none when it does not
// read or names another unit.
std::optional<double> glabelsLengthMm(const QString& text);
// A gLabels paper id ("A4", "US-Letter", "A5" ...) as a sheet's paper: our paper name and size.
std::optional<NamedPaper> glabelsPaper(std::string_view id);

} // namespace tagsmith
