/*
 * Reads design files from bytes and from disk, writes them back, and turns their sheet record into
 * a paper, a layout and print choices. The DesignFile tests cover refusals, bare design records,
 * relative data paths and the survival of unknown fields. The SheetSetup tests follow
 * resolveSheetSetup, which lays a file's sheet record over a base sheet, and makeSheetSetup, which
 * goes the other way and records a sheet for saving. Most cases start from one small record and
 * change a single part of it, so a failure points at that part.
 */
#include "catalog/design_file.h"
#include "catalog/sheet_setup.h"
#include "catalog/template_catalog.h"
#include "layout/layout_engine.h"
#include "layout/print_settings.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tagsmith;

namespace {

QByteArray bytesOf(const Json& json)
{
    // dump() gives UTF-8 text, and passing the size along with the pointer copies exactly that
    // many bytes.
    const std::string text = json.dump();
    return QByteArray(text.data(), qsizetype(text.size()));
}

Json minimalFile()
{
    // The shared starting point: parsing reaches the optional sheet, source and rows only when
    // format, version and design are in order, so a case about one of those needs the rest to be
    // valid.
    return Json{
        {"format", "tagsmith-design"},
        {"version", 1},
        {"design",
         Json{{"id", "d"}, {"name", "D"}, {"width", 50}, {"height", 30}, {"elements", Json::array()}}}};
}

// Takes the record by value, so the caller's one is unchanged. An existing key is replaced and a
// new one added; a null value leaves the key in place holding null, which is how the "no version"
// case is made.
Json with(Json record, const std::string& key, Json value)
{
    record[key] = std::move(value);
    return record;
}

// The first JSON example of the format's documentation, as a user would copy it into a file.
QByteArray documentedExample()
{
    QFile doc(test::fixturePath(QStringLiteral("../../docs/design-file.md")));
    // An unreadable document gives an empty result, as does a text without a JSON block; the test
    // that uses the example asserts that it is not empty.
    if (!doc.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(doc.readAll());
    // The lazy group ends at the first closing fence, so later examples are not swallowed, and the
    // option lets the dot cross line breaks, without which a block of several lines would never
    // match.
    const auto match = QRegularExpression(QStringLiteral("```json\\n(.*?)```"),
                                          QRegularExpression::DotMatchesEverythingOption)
                           .match(text);
    return match.captured(1).toUtf8();
}

} // namespace

TEST(DesignFile, RefusesWhatIsNotADesignFileOfThisVersion)
{
    // One refused file: the label shown on failure, the bytes, the last part of the error key, and
    // a fragment that the message must contain.
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* key;
        const char* says;
    };
    Json design = minimalFile().at("design");
    // Apart from the first two, the cases alter one field of the minimal file. The sheet cases
    // share the key bad_sheet, so only the message fragment tells them apart.
    const Case cases[] = {
        {"not JSON", "{\"format\": \"tagsmith-design\",", "not_json", "not valid JSON"},
        {"a list", "[1, 2]", "no_design", "not a JSON design"},
        {"another program's file", bytesOf(with(minimalFile(), "format", "glabels-template")), "other_format",
         "is a \"glabels-template\" file, not a Tagsmith design"},
        {"a format that is no name", bytesOf(with(minimalFile(), "format", 7)), "other_format",
         "not a Tagsmith design"},
        {"no version", bytesOf(with(minimalFile(), "version", nullptr)), "other_format", "no version number"},
        {"a newer version", bytesOf(with(minimalFile(), "version", 2)), "newer_version",
         "written by a newer version of Tagsmith (file version 2; this version reads version 1)"},
        {"no design", bytesOf(with(minimalFile(), "design", "x")), "no_design", "holds no design"},
        {"a design without elements", bytesOf(with(minimalFile(), "design", Json{{"id", "d"}})), "no_design",
         "no list of elements"},
        {"a sheet that is no record", bytesOf(with(minimalFile(), "sheet", Json::array())), "bad_sheet",
         "not a record"},
        {"an unknown preset", bytesOf(with(minimalFile(), "sheet", Json{{"preset", "avery-0000"}})),
         "bad_sheet", "'avery-0000'"},
        {"a paper without a size",
         bytesOf(with(minimalFile(), "sheet", Json{{"paper", Json{{"size", "A4"}}}})), "bad_sheet",
         "paper without a width"},
        {"a manual layout without rows",
         bytesOf(with(minimalFile(), "sheet", Json{{"layout", Json{{"type", "manual"}, {"cols", 2}}}})),
         "bad_sheet", "manual layout"},
        {"a broken start slot", bytesOf(with(minimalFile(), "sheet", Json{{"startSlot", 2.5}})), "bad_sheet",
         "startSlot"},
        {"no copies", bytesOf(with(minimalFile(), "sheet", Json{{"copies", 0}})), "bad_sheet", "copies"},
        {"unknown cut marks", bytesOf(with(minimalFile(), "sheet", Json{{"cutMarks", "dotted"}})),
         "bad_sheet", "cutMarks"},
        {"a fold that is no flag", bytesOf(with(minimalFile(), "sheet", Json{{"fold", "yes"}})), "bad_sheet",
         "fold"},
        {"a source with path and url",
         bytesOf(
             with(minimalFile(), "source", Json{{"path", "a.csv"}, {"url", "https://example.org/a.csv"}})),
         "bad_source", "neither a path nor a url, or both"},
        {"a source on another scheme",
         bytesOf(with(minimalFile(), "source", Json{{"url", "ftp://host/a.csv"}})), "bad_source",
         "not an http or https address"},
        {"rows that are no list of records", bytesOf(with(minimalFile(), "rows", Json::array({1, 2}))),
         "bad_rows", "not a list of records"},
    };
    for (const Case& c : cases) {
        const auto read = parseDesignFile(c.bytes, QStringLiteral("label.tagsmith"));
        // Stops the test at the first file that is accepted, since the checks below need an error
        // to look at.
        ASSERT_FALSE(read.ok()) << c.what;
        EXPECT_EQ(read.error().key, QStringLiteral("editor.design_file.") + QLatin1String(c.key)) << c.what;
        EXPECT_TRUE(read.error().message.contains(QLatin1String(c.says)))
            << c.what << ": " << read.error().message.toStdString();
        // The name passed to the parser has to appear in every refusal, so that the user can tell
        // which file is meant.
        EXPECT_TRUE(read.error().message.contains(QLatin1String("label.tagsmith"))) << c.what;
    }
}

TEST(DesignFile, ABareDesignRecordReadsAsTheDesignAlone)
{
    // A record with neither format nor version around it, and with a field of its own, madeBy,
    // that must come through reading and saving.
    const Json design{{"id", "old"}, {"name", "Old"}, {"elements", Json::array()}, {"madeBy", "v0.1"}};
    const auto read = parseDesignFile(bytesOf(design), QStringLiteral("old.json"));
    ASSERT_TRUE(read.ok()) << read.error().message.toStdString();
    // Compares the whole record, so a default filled in or a field dropped while reading would
    // fail here.
    EXPECT_EQ(read->design.json(), design);
    EXPECT_FALSE(read->sheet);
    EXPECT_FALSE(read->source);
    EXPECT_FALSE(read->rows);
    // Saved again, it is a design file of this version around the same record.
    const auto again = parseDesignFile(designFileText(*read, QStringLiteral("/tmp/old.tagsmith")), "again");
    ASSERT_TRUE(again.ok());
    // The record member is the complete file with its wrapper, while design is only the part
    // inside it.
    EXPECT_EQ(again->record.at("format"), "tagsmith-design");
    EXPECT_EQ(again->design.json(), design);
}

TEST(DesignFile, TheDocumentedExampleOpensWithItsSheetAndSource)
{
    // Ties the documentation to the parser: changing the example there can fail the counts and
    // names checked below.
    const QByteArray example = documentedExample();
    ASSERT_FALSE(example.isEmpty());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("label.tagsmith"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(example);
    // Closing flushes the buffered bytes; the reader opens the same path separately and could
    // otherwise find the file empty or cut short.
    file.close();

    const auto read = readDesignFile(path);
    ASSERT_TRUE(read.ok()) << read.error().message.toStdString();
    EXPECT_EQ(read->design.name(), "Shelf tag");
    EXPECT_EQ(read->design.elements().size(), 3u);
    ASSERT_TRUE(read->source);
    // The relative path is read from the file's folder.
    EXPECT_EQ(read->source->path(), QDir(folder.path()).filePath(QStringLiteral("products.csv")));
    EXPECT_EQ(read->source->quantityColumn(), "qty");
    ASSERT_TRUE(read->sheet);
    // The third argument is the sheet to start from; whatever the file's sheet record leaves out
    // is taken from it.
    const auto sheet = resolveSheetSetup(*read->sheet, read->design, suggestedSheetOf(read->design));
    ASSERT_TRUE(sheet.ok()) << sheet.error().message.toStdString();
    EXPECT_EQ(sheet->sheet.paper.size(), "A4");
    EXPECT_EQ(sheet->sheet.layout.rows(), 7);
    EXPECT_EQ(sheet->sheet.layout.cols(), 3);
    EXPECT_EQ(sheet->choices.printQuantity, 2);
    EXPECT_EQ(sheet->choices.cutMarks, "corner");

    // Written back beside its data, the source stays relative; elsewhere it becomes absolute.
    const Json here = Json::parse(designFileText(*read, path).toStdString());
    // The path given to designFileText decides the form of the source: for a label file in the
    // data's own folder it is just products.csv, for one in another folder the full path.
    EXPECT_EQ(here.at("source").at("path"), "products.csv");
    const Json elsewhere =
        Json::parse(designFileText(*read, QStringLiteral("/elsewhere/label.tagsmith")).toStdString());
    EXPECT_EQ(elsewhere.at("source").at("path"), QDir(folder.path()).filePath("products.csv").toStdString());
}

TEST(DesignFile, FieldsOfThisVersionThatItDoesNotKnowStayInTheirPlace)
{
    // Unknown fields are placed at three levels, beside the design, inside the sheet and inside
    // the source, because each of these could lose them separately.
    Json record = minimalFile();
    record["madeBy"] = Json{{"tool", "script"}, {"run", 4}};
    record["sheet"] = Json{{"printerProfile", "shop"}, {"startSlot", 3}};
    record["source"] = Json{{"url", "https://example.org/rows.csv"}, {"refresh", "daily"}};
    record["comment"] = "last";
    const auto read = parseDesignFile(bytesOf(record), "x.tagsmith");
    ASSERT_TRUE(read.ok()) << read.error().message.toStdString();
    const Json written = Json::parse(designFileText(*read, "/tmp/x.tagsmith").toStdString());
    EXPECT_EQ(written, record);
    std::vector<std::string> order;
    for (const auto& [key, value] : written.items())
        order.push_back(key);
    // The expected order is not alphabetical, since comment comes last and madeBy sits between
    // known fields, so it holds only while the JSON type and the writer both keep insertion order.
    EXPECT_EQ(order, (std::vector<std::string>{"format", "version", "design", "madeBy", "sheet", "source",
                                               "comment"}));
}

TEST(SheetSetup, PresetsPapersAndFoldResolve)
{
    const Template design(minimalFile().at("design"));
    // The base sheet for all four cases; the last one checks that it comes through untouched.
    const SheetLayout base = suggestedSheetOf(design);

    // A sheet preset: its sheet, and the design takes its label size.
    const auto avery = resolveSheetSetup(SheetSetup{Json{{"preset", "avery-5160-compatible"}}}, design, base);
    ASSERT_TRUE(avery.ok());
    // 2.625 in x 25.4 = 66.675 mm. The design was 50 mm wide, so the returned design is a resized
    // one and callers must go on with it, not with the one they passed in.
    EXPECT_DOUBLE_EQ(avery->design.width(), 66.675);
    EXPECT_EQ(avery->sheet.layout.rows(), 10);
    EXPECT_EQ(avery->sheet.paper.size(), "Letter");

    // A roll size: one label per page.
    const auto roll = resolveSheetSetup(SheetSetup{Json{{"preset", "4x6"}}}, design, base);
    ASSERT_TRUE(roll.ok());
    // The 6 of 4x6 is in inches: 6 x 25.4 = 152.4 mm.
    EXPECT_DOUBLE_EQ(roll->design.height(), 152.4);
    EXPECT_EQ(roll->sheet.paper.size(), "Custom");
    EXPECT_EQ(roll->sheet.layout.cols(), 1);

    // A paper given beside the preset wins; fold marks the paper foldable.
    const auto mixed =
        resolveSheetSetup(SheetSetup{Json{{"preset", "avery-5160-compatible"},
                                          {"paper", Json{{"size", "A4"}, {"width", 210}, {"height", 297}}},
                                          {"fold", true},
                                          {"cutMarks", "none"}}},
                          design, base);
    ASSERT_TRUE(mixed.ok());
    EXPECT_EQ(mixed->sheet.paper.size(), "A4");
    EXPECT_TRUE(mixed->sheet.paper.foldable());
    // Only the paper is overridden: the ten rows still come from the preset although the sheet is
    // now A4.
    EXPECT_EQ(mixed->sheet.layout.rows(), 10);
    EXPECT_EQ(mixed->choices.cutMarks, "none");

    // Nothing given: the base sheet and the default choices.
    const auto empty = resolveSheetSetup(SheetSetup{}, design, base);
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(empty->sheet.paper.json, base.paper.json);
    EXPECT_EQ(empty->choices, PrintChoices{});
}

TEST(SheetSetup, APresetIsKeptOnlyWhileTheSheetIsStillThatPreset)
{
    const Template design(minimalFile().at("design"));
    // The note stands for a field this program does not know; it has to survive in both halves of
    // the test.
    const SheetSetup named{Json{{"preset", "avery-5160-compatible"}, {"note", "kept"}}};
    const auto resolved = resolveSheetSetup(named, design, suggestedSheetOf(design));
    ASSERT_TRUE(resolved.ok());

    // The last argument is the setup the sheet came from. It supplies the preset name to compare
    // with and the unknown fields to carry over.
    const SheetSetup same = makeSheetSetup(resolved->design, resolved->sheet, resolved->choices, named);
    EXPECT_EQ(same.preset(), "avery-5160-compatible");
    EXPECT_EQ(same.json.at("note"), "kept");

    SheetLayout changed = resolved->sheet;
    // Rows come first, then columns, as the check for 5 rows below shows. The paper and spacing
    // are left as they were, so a different grid alone is enough to drop the preset name.
    changed.layout = LayoutStrategy::manual(5, 3);
    const SheetSetup other = makeSheetSetup(resolved->design, changed, resolved->choices, named);
    EXPECT_FALSE(other.preset());
    EXPECT_EQ(other.json.at("note"), "kept");
    // With the preset gone the layout has to be written out, or opening the file again would lose
    // the grid.
    EXPECT_EQ(other.json.at("layout").at("rows"), 5);
}

namespace {

// The sheet as the print settings show it (spacing mode).
PrintSettings shownSheet(const ResolvedSheet& resolved)
{
    // The computed layout must be made from the same design and sheet as the other two arguments,
    // or the settings would describe a mixture.
    return buildPrintSettings(resolved.design, resolved.sheet,
                              computeSheetLayout(resolved.design, resolved.sheet), 1);
}

} // namespace

TEST(SheetSetup, CutMarksDefaultToNoneOnLabelsThatComeCut)
{
    const Template design(minimalFile().at("design"));
    struct Case {
        const char* sheet;
        const char* marks;
    };
    // Die-cut sheets, round labels and roll labels would get marks printed onto the labels.
    for (const Case& c : {Case{"avery-5160-compatible", "none"}, Case{"avery-5193-compatible", "none"},
                          Case{"avery-5302-compatible", "none"}, Case{"4x6", "none"}}) {
        SCOPED_TRACE(c.sheet);
        // The preset gives back a resized design with its sheet, and the default is worked out
        // from that pair.
        const auto preset = presetSheet(c.sheet, design);
        ASSERT_TRUE(preset);
        EXPECT_EQ(defaultCutMarks(shownSheet(*preset)), c.marks);
    }
    // A plain paper grid is cut by hand: corner marks, unless the user chose otherwise.
    auto grid = presetSheet("avery-5160-compatible", design);
    // New margins and gaps alone turn the die-cut sheet into a plain grid; paper and layout are
    // still those of the preset.
    grid->sheet.spacing = Spacing(Json{{"marginTop", 20}, {"marginLeft", 10}, {"gapX", 2}, {"gapY", 2}});
    const PrintSettings plain = shownSheet(*grid);
    EXPECT_EQ(defaultCutMarks(plain), "corner");
    EXPECT_EQ(cutMarksFor(PrintChoices{}, plain), "corner");
    // A choice wins over the default, and the next check shows the same on a roll label, whose own
    // default is none.
    EXPECT_EQ(cutMarksFor(PrintChoices{1, std::nullopt, "full"}, plain), "full");
    EXPECT_EQ(cutMarksFor(PrintChoices{1, std::nullopt, "corner"}, shownSheet(*presetSheet("4x6", design))),
              "corner");
}

TEST(SheetSetup, CutMarksAndFoldAreWrittenOnlyWhenChosen)
{
    const Template tentCard = *findTemplate("place-card-tent");
    const SheetLayout sheet = suggestedSheetOf(tentCard);
    EXPECT_TRUE(foldsAsTentCard(tentCard, sheet.paper));

    const SheetSetup automatic = makeSheetSetup(tentCard, sheet, PrintChoices{});
    // The keys are left out, not written with the current default, so the file stays free to
    // follow the default of whatever sheet it is opened with.
    EXPECT_FALSE(automatic.json.contains("cutMarks"));
    EXPECT_FALSE(automatic.json.contains("fold"));

    // "Fold as tent card" off prints even a tent-card design flat, and says so in the file.
    SheetLayout flat = sheet;
    flat.paper.json["foldable"] = false;
    const SheetSetup chosen = makeSheetSetup(tentCard, flat, PrintChoices{1, std::nullopt, "full"});
    EXPECT_EQ(chosen.json.at("fold"), false);
    EXPECT_EQ(chosen.json.at("cutMarks"), "full");
    // The base sheet passed here folds, so the result is flat only if the false stored in the file
    // overrides it. A written false therefore means something else than a missing key.
    const auto resolved = resolveSheetSetup(chosen, tentCard, sheet);
    ASSERT_TRUE(resolved.ok());
    EXPECT_FALSE(foldsAsTentCard(resolved->design, resolved->sheet.paper));
    EXPECT_EQ(resolved->choices.cutMarks, "full");

    // The tent-card sheet folds any design.
    const auto tents = resolveSheetSetup(SheetSetup{Json{{"preset", "avery-5302-compatible"}}},
                                         Template(minimalFile().at("design")), sheet);
    ASSERT_TRUE(tents.ok());
    EXPECT_TRUE(foldsAsTentCard(tents->design, tents->sheet.paper));
}
