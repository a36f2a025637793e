/*
 * Reads gLabels template files into sheets and checks the lengths, shapes, refusals and lookups
 * that come out. Two fixture files feed most tests: units.xml describes sheets in different units,
 * and shapes.xml mixes printable templates with ones that must be refused for a stated reason. The
 * InstalledSheetsTest case works on a process-wide folder setting that is read on first use, so it
 * has to be set before the first lookup and reset afterwards. The last test runs the same reader
 * over a database installed on the machine, if there is one.
 */
#include "catalog/glabels_templates.h"
#include "catalog/sheet_library.h"
#include "catalog/sheet_setup.h"
#include "test_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <iostream>
#include <map>

namespace tagsmith {
namespace {

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
// After a failure the result may be an empty list, so callers check the size or the pointer from
// byId before going on.
std::vector<GlabelsTemplate> readFixture(const QString& name)
{
    QFile file(test::fixturePath(QStringLiteral("sheets/") + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    auto read = readGlabelsTemplates(file.readAll(), name);
    EXPECT_TRUE(read.ok()) << (read.ok() ? "" : read.error().message.toStdString());
    return read.ok() ? read.value() : std::vector<GlabelsTemplate>{};
}

// The pointer refers into the caller's vector, so that vector must outlive it and stay unchanged.
// An id that is not in the list gives null.
const GlabelsTemplate* byId(const std::vector<GlabelsTemplate>& templates, const std::string& id)
{
    for (const GlabelsTemplate& t : templates)
        if (t.id() == id)
            return &t;
    return nullptr;
}

TEST(GlabelsTemplates, LengthsInEveryUnit)
{
    // A point is 1/72 inch, so 9pt is 9 x 25.4 / 72 = 3.175 mm. A bare number counts as points,
    // and a pica is 12 of them. Blanks, a sign and an exponent are accepted; a missing number or
    // an unknown unit gives no value. In "1em" the e must not be mistaken for the start of an
    // exponent.
    const std::vector<std::pair<const char*, std::optional<double>>> cases = {
        {"2.625in", 66.675},   {"9pt", 3.175},          {"9 pt", 3.175},    {"12", 12 * 25.4 / 72},
        {"0.5cm", 5},          {"1pc", 12 * 25.4 / 72}, {"10mm", 10},       {" 1e1mm ", 10},
        {"-3mm", -3},          {"2fur", std::nullopt},  {"", std::nullopt}, {"mm", std::nullopt},
        {"1em", std::nullopt},
    };
    for (const auto& [text, mm] : cases) {
        SCOPED_TRACE(text);
        const auto read = glabelsLengthMm(QString::fromLatin1(text));
        // Has to stop the test on a mismatch, because the next step dereferences the value that
        // was read.
        ASSERT_EQ(read.has_value(), mm.has_value());
        if (mm) {
            EXPECT_NEAR(*read, *mm, 1e-9);
        }
    }
}

TEST(GlabelsTemplates, EveryUnitGivesTheSheetInMillimetres)
{
    const auto templates = readFixture(QStringLiteral("units.xml"));
    ASSERT_EQ(templates.size(), 5u);
    for (const GlabelsTemplate& t : templates)
        EXPECT_TRUE(t.sheet) << t.id() << ": " << t.detail;

    // The id is the brand and part in lower case joined by a hyphen; other characters stay, like
    // the dot in testa-cm.2x2 below.
    const auto* mm = byId(templates, "testa-mm-3x4");
    ASSERT_TRUE(mm && mm->sheet);
    const LabelSheet& s = *mm->sheet;
    EXPECT_EQ(s.name, "Testa MM-3x4");
    EXPECT_EQ(s.productCode, "MM-3x4");
    EXPECT_EQ(s.description, "Millimetre labels");
    EXPECT_EQ(s.paperSize, "A4");
    EXPECT_EQ(s.shape, LabelShape::Rectangle);
    EXPECT_EQ(s.cols, 3);
    EXPECT_EQ(s.rows, 4);
    EXPECT_DOUBLE_EQ(s.cornerRadius, 3);
    EXPECT_DOUBLE_EQ(s.marginLeft, 12.5);
    EXPECT_DOUBLE_EQ(s.pitchY, 45);

    const auto* inches = byId(templates, "testa-in-2x5");
    ASSERT_TRUE(inches && inches->sheet);
    EXPECT_EQ(inches->description, "Inch labels"); // from _description
    EXPECT_EQ(inches->sheet->paperSize, "Letter");
    EXPECT_NEAR(inches->sheet->labelWidth, 101.6, 1e-9);
    // 5/32 in, which is 0.15625 x 25.4 = 3.96875 mm.
    EXPECT_NEAR(inches->sheet->marginLeft, 3.96875, 1e-3);

    const auto* points = byId(templates, "testa-pt-4x6");
    ASSERT_TRUE(points && points->sheet);
    EXPECT_EQ(points->sheet->paperSize, "Legal");
    // 135 points are 47.625 mm from one label's left edge to the next one's.
    EXPECT_NEAR(points->sheet->pitchX, 135 * 25.4 / 72, 1e-3);

    const auto* cm = byId(templates, "testa-cm.2x2");
    ASSERT_TRUE(cm && cm->sheet);
    // A paper that matches no known size keeps its own measurements under the name Custom.
    EXPECT_EQ(cm->sheet->paperSize, "Custom");
    EXPECT_DOUBLE_EQ(cm->sheet->paperWidth, 200);
    EXPECT_DOUBLE_EQ(cm->sheet->paperHeight, 150);

    const auto* picas = byId(templates, "testa-pc-1x3");
    ASSERT_TRUE(picas && picas->sheet);
    EXPECT_DOUBLE_EQ(picas->sheet->paperWidth, 148);
    EXPECT_NEAR(picas->sheet->cornerRadius, 6 * 25.4 / 72, 1e-3);
    // One column: the pitch across is the label's own width, whatever dx says.
    EXPECT_NEAR(picas->sheet->pitchX, picas->sheet->labelWidth, 1e-9);
}

TEST(GlabelsTemplates, ShapesAliasesEquivalentsAndWhatCannotPrint)
{
    const auto templates = readFixture(QStringLiteral("shapes.xml"));
    // An empty refusal means that the template is usable and must have a sheet.
    struct Case {
        const char* id;
        std::optional<TemplateRefusal> refusal;
    };
    const std::vector<Case> cases = {
        {"rundum-r-40", std::nullopt},
        {"other-brand-ob-40", std::nullopt},
        {"rundum-e-70x35", std::nullopt},
        {"rundum-r-40b", std::nullopt},
        {"rundum-cd-2", TemplateRefusal::CdLabel},
        {"rundum-mixed", TemplateRefusal::SeveralLayouts},
        {"rundum-b5-1", std::nullopt},
        {"rundum-tabloid", TemplateRefusal::UnknownPaper},
        {"rundum-wide", TemplateRefusal::BadGeometry},
        {"rundum-tight", std::nullopt},
        {"rundum-furlong", TemplateRefusal::BadValue},
        {"rundum-missing", TemplateRefusal::UnknownEquivalent},
    };
    // Together with the lookup of each id this shows that the file yields no template beyond the
    // listed ones.
    EXPECT_EQ(templates.size(), cases.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const auto* t = byId(templates, c.id);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->refusal, c.refusal) << t->detail;
        // A template has either a sheet or a reason for refusal, never both and never neither.
        EXPECT_EQ(t->sheet.has_value(), !c.refusal);
    }
    // The loop has already asserted that every id exists, so the pointers dereferenced from here
    // on are not null.
    const auto& round = *byId(templates, "rundum-r-40")->sheet;
    EXPECT_EQ(round.shape, LabelShape::Round);
    EXPECT_DOUBLE_EQ(round.labelWidth, 40);
    // A round label has equal width and height, so code that lays out sheets needs no separate
    // case for a diameter.
    EXPECT_DOUBLE_EQ(round.labelHeight, 40);
    EXPECT_TRUE(labelSheetLayout(round).paper.isRound());
    const auto& oval = *byId(templates, "rundum-e-70x35")->sheet;
    EXPECT_EQ(oval.shape, LabelShape::Ellipse);
    // The part name says 35, but the size comes from the template's own length: 34.925 mm is 1.375
    // in.
    EXPECT_NEAR(oval.labelHeight, 34.925, 1e-3);

    // The equivalent and the alias print the same labels under their own names.
    const auto& same = *byId(templates, "rundum-r-40b")->sheet;
    EXPECT_EQ(same.name, "Rundum R-40B");
    EXPECT_EQ(same.description, "Round labels 40 mm");
    EXPECT_DOUBLE_EQ(same.pitchX, round.pitchX);
    EXPECT_EQ(byId(templates, "other-brand-ob-40")->sheet->brand, "Other Brand");

    EXPECT_EQ(byId(templates, "rundum-tabloid")->detail, "paper 'Tabloid'");
    EXPECT_EQ(byId(templates, "rundum-wide")->detail,
              "The labels reach 9 mm past the right edge of the paper.");
    // The maker's grid overlaps: taken as made, the overlap allowed.
    EXPECT_TRUE(byId(templates, "rundum-tight")->sheet->allowOverlap);
    EXPECT_FALSE(byId(templates, "rundum-r-40")->sheet->allowOverlap);
}

TEST(GlabelsTemplates, FilesThatAreNotTemplatesAreRefused)
{
    // Three ways to fail: text that is not XML, well-formed XML with another root element, and a
    // template file that breaks off inside a tag.
    for (const QByteArray& bytes : {QByteArray("not xml at all"), QByteArray("<Glabels-paper-sizes/>"),
                                    QByteArray("<Glabels-templates><Template brand='a' part='b'")}) {
        const auto read = readGlabelsTemplates(bytes, QStringLiteral("x.xml"));
        ASSERT_FALSE(read.ok()) << bytes.toStdString();
        // The blank after the name makes sure that the message starts with the whole file name as
        // a word of its own.
        EXPECT_TRUE(read.error().message.startsWith(QStringLiteral("x.xml ")))
            << read.error().message.toStdString();
    }
}

class InstalledSheetsTest : public ::testing::Test {
protected:
    // Runs even when an assertion ends the test early. By then the temporary folder is gone, so a
    // setting left in place would point later tests at a missing directory.
    ~InstalledSheetsTest() override { useInstalledTemplateFolders(std::nullopt); }
};

TEST_F(InstalledSheetsTest, FoldersAreReadOnFirstUseAndSheetIdsResolve)
{
    QTemporaryDir user;
    // The user's own templates come first and win over an installed one of the same id.
    QFile own(user.filePath(QStringLiteral("mine.template")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    // Shares brand and part, and so the id, with a template in units.xml; the description "mine"
    // tells which of the two was found.
    own.write(R"(<Glabels-templates><Template brand="Testa" part="MM-3x4" size="A4" description="mine">
      <Label-rectangle id="0" width="50mm" height="30mm"><Layout nx="1" ny="1" x0="10mm" y0="10mm"/>
      </Label-rectangle></Template></Glabels-templates>)");
    own.close();
    QFile::copy(test::fixturePath(QStringLiteral("sheets/units.xml")),
                user.filePath(QStringLiteral("units.xml")));
    // The order of the list is the order of precedence, and the last folder does not exist on
    // purpose.
    useInstalledTemplateFolders(QStringList{user.path(), test::fixturePath(QStringLiteral("sheets")),
                                            user.filePath(QStringLiteral("absent"))});
    // Setting the folders reads nothing yet. The next call does the reading, and after it this
    // function returns that same result without reading again.
    EXPECT_EQ(installedSheetsIfRead(), nullptr);
    const auto installed = installedSheets();
    EXPECT_EQ(installedSheetsIfRead(), installed);
    // Three folders were given, and the absent one is left out without an error.
    EXPECT_EQ(installed->folders.size(), 2);
    // Five ids from units.xml, one of them taken by the user's own template, and twelve from
    // shapes.xml.
    EXPECT_EQ(installed->templates.size(), 5u + 12u); // the units.xml copy adds nothing new
    const auto sheet = findSheet("testa-mm-3x4");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->description, "mine");
    EXPECT_FALSE(findSheet("rundum-cd-2")); // listed, not printable

    // --sheet and a design file's preset take the id.
    const auto resolved =
        presetSheet("rundum-r-40",
                    Template(Json{{"id", "d"}, {"width", 60}, {"height", 40}, {"elements", Json::array()}}));
    ASSERT_TRUE(resolved);
    // The 60 x 40 design takes the size of the round label, so its width becomes 40.
    EXPECT_DOUBLE_EQ(resolved->design.width(), 40);
    EXPECT_TRUE(resolved->sheet.paper.isRound());
    EXPECT_EQ(resolved->sheet.layout.rows(), 6);
    // A gap of 7 mm between 40 mm labels puts them 47 mm apart.
    EXPECT_DOUBLE_EQ(resolved->sheet.spacing.gapX(), 7);
}

TEST(GlabelsTemplates, SearchMatchesEveryWordAnywhere)
{
    // Word order, case and extra blanks do not matter, and an empty search matches everything. One
    // word found nowhere is enough to reject, as 4227 does below.
    EXPECT_TRUE(matchesSheetSearch("Herma", "4226", "Labels A6", "herma-4226", QStringLiteral("herma 4226")));
    EXPECT_TRUE(
        matchesSheetSearch("Herma", "4226", "Labels A6", "herma-4226", QStringLiteral("  a6 HERMA ")));
    EXPECT_TRUE(matchesSheetSearch("Herma", "4226", "Labels A6", "herma-4226", QString()));
    EXPECT_FALSE(
        matchesSheetSearch("Herma", "4226", "Labels A6", "herma-4226", QStringLiteral("herma 4227")));
}

// The figures for the installed database (Debian's glabels-data, installed with the tests'
// packages): how many templates this program reads and how many it refuses, and why.
TEST(GlabelsTemplates, TheInstalledDatabaseReads)
{
    const QString folder = QStringLiteral("/usr/share/libglabels-3.0/templates");
    // The database is optional on a machine, so its absence skips the test and does not fail it.
    if (!QDir(folder).exists())
        GTEST_SKIP() << "no gLabels template database at " << folder.toStdString();
    // Takes the folder as an argument, so the setting that InstalledSheetsTest has to reset is not
    // needed here.
    const InstalledSheets installed = readInstalledSheets({folder});
    std::map<std::string, int> refused;
    // Counts by refusal and, where there is one, by the specific problem, so that different
    // geometry faults show up as separate lines.
    for (const GlabelsTemplate& t : installed.templates)
        if (t.refusal)
            ++refused[refusalKey(*t.refusal) + (t.problem ? " " + t.problem->key : std::string())];
    // The exact figures are only printed because they depend on the installed package; the checks
    // below ask just for readable files and more than 1000 usable templates.
    std::cout << "gLabels templates in " << folder.toStdString() << ": " << installed.templates.size()
              << " read, " << installed.usable() << " usable, "
              << installed.templates.size() - installed.usable() << " refused\n";
    for (const auto& [reason, count] : refused)
        std::cout << "  " << reason << ": " << count << "\n";
    EXPECT_TRUE(installed.unreadableFiles.empty());
    EXPECT_GT(installed.usable(), 1000u);
    for (const GlabelsTemplate& t : installed.templates)
        if (t.sheet) {
            // Puts each accepted sheet through the sheet check again, with the overhang allowed
            // for sheets as made, so the reader cannot let through one that the check would
            // report.
            EXPECT_TRUE(sheetProblems(*t.sheet, SheetCheck{false, kAsMadeOverhangMm}).empty()) << t.id();
        }
}

} // namespace
} // namespace tagsmith
