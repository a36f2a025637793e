/*
 * Checks My sheets from the stored list to the files that carry it: saving and removing entries,
 * giving new ids, exporting and importing sheet files, and opening a design on a machine without
 * its sheet. The list functions take a list and return a changed one, so most tests chain their
 * results and compare lists or JSON. The design file test depends on process-wide state instead:
 * setMySheets supplies the list that presetSheet searches, and emptying it stands for another
 * computer. That state outlives a single test, so the fixture drops it on destruction.
 */
#include "catalog/design_file.h"
#include "catalog/my_sheets.h"
#include "catalog/sheet_library.h"
#include "catalog/sheet_setup.h"
#include "core/key_value_store.h"
#include "layout/layout_engine.h"
#include "test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tagsmith {
namespace {

// The default grid fits paper 210 mm wide: 7.2 + 2 * 66 + 63.5 = 202.7 mm. Tests that vary one
// measure count on the others staying valid. The id is derived from the name, so two sheets with
// one name share an id whatever their geometry.
LabelSheet sheetNamed(const std::string& name, double labelWidth = 63.5)
{
    LabelSheet s;
    s.name = name;
    s.id = sheetIdFor(name);
    s.labelWidth = labelWidth;
    s.labelHeight = 33.9;
    s.rows = 8;
    s.cols = 3;
    s.marginTop = 12.9;
    s.marginLeft = 7.2;
    s.pitchX = 66;
    s.pitchY = 33.9;
    return s;
}

Template designOf(double width, double height)
{
    return Template(Json{{"id", "shelf"},
                         {"name", "Shelf"},
                         {"width", width},
                         {"height", height},
                         {"elements", Json::array()}});
}

class MySheetsTest : public ::testing::Test {
protected:
    // Runs after a failed ASSERT too, so a list set by one test cannot change how the next one
    // resolves ids.
    ~MySheetsTest() override { forgetMySheets(); }
    QTemporaryDir folder;
};

TEST_F(MySheetsTest, TheStoreKeepsTheListInItsOrder)
{
    KeyValueStore store(folder.filePath("db.sqlite"));
    // A store without the key reads as success with an empty list; a value of the wrong kind,
    // further down, is an error instead.
    auto empty = readMySheets(store);
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->empty());

    auto sheets = withSheetSaved({}, sheetNamed("Zeta"));
    sheets = withSheetSaved(sheets, sheetNamed("Alpha"));
    LabelSheet edited = sheetNamed("Zeta", 60);
    // The id is "zeta" again, so the entry is replaced where it stands: the order remains Zeta,
    // Alpha, and Zeta's width becomes 60. Appending the edited sheet would put it last or leave
    // three entries.
    sheets = withSheetSaved(sheets, edited);
    ASSERT_TRUE(writeMySheets(store, sheets));
    const auto read = readMySheets(store);
    ASSERT_TRUE(read.ok());
    ASSERT_EQ(read->size(), 2u);
    EXPECT_EQ(read->at(0).id, "zeta");
    EXPECT_DOUBLE_EQ(read->at(0).labelWidth, 60);
    EXPECT_EQ(read->at(1).id, "alpha");
    EXPECT_EQ(withoutSheet(*read, "zeta").size(), 1u);

    // A stored value that is not a list is not My sheets; a broken entry is left out.
    ASSERT_TRUE(store.setJson(kMySheetsKey, Json::object()));
    EXPECT_FALSE(readMySheets(store).ok());
    ASSERT_TRUE(
        store.setJson(kMySheetsKey, Json::array({labelSheetJson(sheetNamed("Ok")), Json{{"id", 3}}})));
    // Of the two stored entries, the second has a number as its id and no measures. It is dropped
    // without turning the whole read into an error.
    EXPECT_EQ(readMySheets(store)->size(), 1u);
}

// The list holds a single sheet, yet the second and third names get a suffix as well: a new id
// must also avoid sheets known from elsewhere than the list passed in. "Shelf" collides with
// nothing and keeps its plain id.
TEST_F(MySheetsTest, NewIdsStayClearOfEveryOtherSheet)
{
    const std::vector<LabelSheet> sheets = {sheetNamed("Herma 4226")};
    EXPECT_EQ(newSheetId(sheets, "Herma 4226"), "herma-4226-2");
    EXPECT_EQ(newSheetId(sheets, "Avery 5160 compatible"), "avery-5160-compatible-2");
    EXPECT_EQ(newSheetId(sheets, "4x6"), "4x6-2");
    EXPECT_EQ(newSheetId(sheets, "Shelf"), "shelf");
}

TEST_F(MySheetsTest, SheetsFilesExportAndImport)
{
    const std::vector<LabelSheet> mine = {sheetNamed("Shelf"), sheetNamed("Jar", 40)};
    const QByteArray text = sheetsFileText(mine);
    const auto back = readSheetFile(text, QStringLiteral("mine.json"));
    ASSERT_TRUE(back.ok()) << back.error().message.toStdString();
    ASSERT_EQ(back->sheets.size(), 2u);
    // Comparing the JSON forms covers each field that gets exported, so a measure lost on the way
    // out or back shows up here.
    EXPECT_EQ(labelSheetJson(back->sheets[1]), labelSheetJson(mine[1]));

    // Importing the same file again adds nothing; a sheet of another geometry under a taken id
    // gets its own.
    auto outcome = withSheetsImported(mine, back->sheets);
    EXPECT_EQ(outcome.added, 0);
    EXPECT_EQ(outcome.alreadyThere, 2);
    // The id "jar" is taken by a sheet 40 wide while this one is 45 wide, so it counts as a
    // different sheet and is added as "jar-2". Matching on the id alone would lose it.
    outcome = withSheetsImported(mine, {sheetNamed("Jar", 45)});
    EXPECT_EQ(outcome.added, 1);
    EXPECT_EQ(outcome.sheets.back().id, "jar-2");

    // gLabels files import their printable templates and say which they leave.
    const auto glabels = readSheetFileAt(test::fixturePath(QStringLiteral("sheets/shapes.xml")));
    ASSERT_TRUE(glabels.ok()) << glabels.error().message.toStdString();
    EXPECT_EQ(glabels->sheets.size(), 6u);
    EXPECT_EQ(glabels->refused.size(), 6u);

    // The same name, x.json, is passed for these inputs, so the differing messages come from the
    // content: text starting like XML is judged as a gLabels file despite its suffix.
    const std::vector<std::pair<QByteArray, const char*>> bad = {
        {"{\"format\": \"tagsmith-design\"}", "is not a sheets file"},
        {"{\"format\": \"tagsmith-sheets\", \"version\": 2, \"sheets\": []}", "newer version"},
        {"[1, 2", "is neither a sheets file nor a gLabels template file"},
        {"<html/>", "is not a gLabels template file"},
    };
    for (const auto& [bytes, words] : bad) {
        const auto read = readSheetFile(bytes, QStringLiteral("x.json"));
        ASSERT_FALSE(read.ok()) << words;
        EXPECT_TRUE(read.error().message.contains(QString::fromUtf8(words)))
            << read.error().message.toStdString();
    }
    LabelSheet outside = sheetNamed("Outside");
    // Pushes the last column off the paper: 50 + 2 * 66 + 63.5 = 245.5 mm, which is 35.5 mm more
    // than 210. The message checked below names that overhang, and the valid sheet beside it must
    // still be imported.
    outside.marginLeft = 50;
    const auto partly =
        readSheetFile(sheetsFileText({outside, sheetNamed("Fine")}), QStringLiteral("y.json"));
    ASSERT_TRUE(partly.ok());
    EXPECT_EQ(partly->sheets.size(), 1u);
    ASSERT_EQ(partly->unreadable.size(), 1u);
    EXPECT_EQ(partly->unreadable[0], "Outside: The labels reach 35.5 mm past the right edge of the paper.");
    EXPECT_FALSE(readSheetFileAt(folder.filePath("absent.json")).ok());
}

// A design file names one of My sheets by its id and carries it, so the file opens with that
// sheet on a computer that does not have it.
TEST_F(MySheetsTest, ADesignFileCarriesItsSheet)
{
    const LabelSheet shelf = sheetNamed("Shelf 3x8");
    setMySheets({shelf});
    const auto chosen = presetSheet("shelf-3x8", designOf(60, 40));
    ASSERT_TRUE(chosen);
    const SheetSetup setup = makeSheetSetup(chosen->design, chosen->sheet, PrintChoices{});
    EXPECT_EQ(setup.preset(), "shelf-3x8");
    ASSERT_TRUE(setup.labelSheet());
    EXPECT_EQ(setup.labelSheet()->name, "Shelf 3x8");

    DesignFile file;
    file.design = chosen->design;
    file.sheet = setup;
    const QString path = folder.filePath("shelf.tagsmith");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(designFileText(file, path));
    // The QFile object lives until the end of the test, so it has to be closed here to flush the
    // text before the file is read back.
    out.close();

    setMySheets({}); // another computer
    const auto read = readDesignFile(path);
    ASSERT_TRUE(read.ok()) << read.error().message.toStdString();
    const auto resolved = resolveSheetSetup(*read->sheet, read->design, suggestedSheetOf(read->design));
    ASSERT_TRUE(resolved.ok()) << resolved.error().message.toStdString();
    ASSERT_TRUE(resolved->carriedSheet);
    EXPECT_EQ(resolved->carriedSheet->id, "shelf-3x8");
    EXPECT_EQ(resolved->sheet.layout.rows(), 8);
    // Saved again there, it still names and carries the sheet.
    const SheetSetup again =
        makeSheetSetup(resolved->design, resolved->sheet, resolved->choices, *read->sheet);
    // My sheets is still empty at this point, so the id cannot come from a lookup there; the setup
    // read from the file is handed to makeSheetSetup for this.
    EXPECT_EQ(again.preset(), "shelf-3x8");
    EXPECT_TRUE(again.labelSheet());

    // Once the grid changes it is no longer that sheet.
    SheetLayout changed = resolved->sheet;
    // Seven rows instead of the sheet's eight. The earlier setup, which names the sheet, is still
    // passed in, so this shows that a former name is not kept once the grid differs.
    changed.layout = LayoutStrategy::manual(7, 3);
    const SheetSetup other = makeSheetSetup(resolved->design, changed, resolved->choices, again);
    EXPECT_FALSE(other.preset());
    EXPECT_FALSE(other.labelSheet());

    // An id that nothing here knows and the file does not carry still fails, naming it.
    Json unknown = setup.json;
    unknown.erase("labelSheet");
    EXPECT_FALSE(resolveSheetSetup(SheetSetup{unknown}, file.design, suggestedSheetOf(file.design)).ok());
}

} // namespace
} // namespace tagsmith
