/*
 * Pins the built-in design catalogue to two hand-kept tables, one of ids in order and one of Avery
 * sheet measurements, and checks the functions that read, group and look up designs. The id table
 * also serves the group test, which uses an id's position in it to check the order of a group's
 * members. The sheet table is compared row by row with averySheetPresets(), so its rows must stand
 * in the order that function returns. Adding, removing or moving a design means changing the
 * matching table and the counts written into the tests together.
 */
#include "catalog/template_catalog.h"
#include "catalog/template_groups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace tagsmith;

namespace {

// The catalogue order the sidebar and every lookup rely on.
const std::vector<std::string> kCatalogueOrder = {
    "address-standard",
    "avery-l7162-address",
    "blank",
    "standard",
    "promo-red",
    "jewelry-tiny",
    "warehouse-qr",
    "layout-6x4-normal",
    "layout-6x4-promo-yellow",
    "layout-foreign-normal",
    "promo-red-white",
    "promo-yellow-white",
    "shipping-4x6",
    "product-tag",
    "wedding-card",
    "conf-badge",
    "student-tag",
    "library-label",
    "pantry-label",
    "gs1-128-batch-label",
    "sku-label",
    "asset-tag",
    "asset-logo-qr",
    "asset-equipment-location",
    "asset-property-barcode",
    "asset-do-not-remove",
    "asset-slim-equipment",
    "asset-round-power-drive",
    "asset-black-industrial",
    "cable-label",
    "bakery-label",
    "expiry-label",
    "warning-label",
    "wifi-card",
    "size-sticker-round",
    "sale-tag-washer",
    "qc-pass-sticker",
    "nutrition-label-simple",
    "file-folder-label",
    "prescription-label",
    "place-card-tent",
    "concert-ticket-stub",
    "movie-ticket-vintage",
    "thermal-shipping-4x6",
    "dymo-address-30252",
    "brother-shipping-dk1202",
    "thermal-retail-57x32",
    "fba-fnsku-clean-2x1",
    "fba-fnsku-expiry-2x1",
    "fba-fnsku-warning-2-25x1-25",
    "acord-25",
    "cms-1500",
    "barcode-retail-bipad",
    "barcode-retail-ean13",
    "barcode-retail-ean8",
    "barcode-retail-gs1-128-coupon",
    "barcode-retail-isbn",
    "barcode-retail-ismn",
    "barcode-retail-issn",
    "barcode-retail-upca",
    "barcode-retail-upce",
    "barcode-books-isbn",
    "barcode-books-ismn",
    "barcode-books-issn",
    "barcode-online-ean13",
    "barcode-online-upca",
    "barcode-inventory-codabar",
    "barcode-inventory-code128",
    "barcode-inventory-code39",
    "barcode-inventory-code93",
    "barcode-inventory-gs1-128",
    "barcode-inventory-interleaved-2-of-5",
    "barcode-inventory-itf14",
    "barcode-inventory-sscc18",
    "barcode-shipping-codabar",
    "barcode-shipping-code128",
    "barcode-shipping-code39",
    "barcode-shipping-code93",
    "barcode-shipping-gs1-128",
    "barcode-shipping-itf14",
    "barcode-shipping-sscc18",
    "barcode-qr-standard",
    "barcode-qr-app-store",
    "barcode-qr-telephone",
    "barcode-qr-url",
    "barcode-qr-vcard",
    "barcode-coupons-databar-expanded",
    "barcode-coupons-databar-expanded-stacked",
    "barcode-coupons-databar-limited",
    "barcode-coupons-databar-omni",
    "barcode-coupons-databar-stacked",
    "barcode-coupons-databar-stacked-omni",
    "barcode-coupons-databar-truncated",
    "barcode-specialty-upca-ndc",
    "avery-5160-compatible",
    "avery-5302-compatible",
    "avery-5161-compatible",
    "avery-5162-compatible",
    "avery-5163-compatible",
    "ghs-avery-6873-hazard-label",
    "ghs-secondary-container-5163",
    "ghs-lab-bottle-compact",
    "avery-6873-compatible",
    "avery-5164-compatible",
    "avery-5167-compatible",
    "avery-5168-compatible",
    "avery-5193-compatible",
    "avery-5194-compatible",
    "avery-5195-compatible",
    "avery-5197-compatible",
    "avery-5366-compatible",
    "avery-5395-compatible",
    "avery-7160-compatible",
    "avery-7161-compatible",
    "avery-7162-compatible",
    "avery-7163-compatible",
    "avery-7164-compatible",
    "avery-7165-compatible",
    "avery-7169-compatible",
    "avery-8195-compatible",
    "avery-8651-compatible",
    "avery-38931-compatible",
    "avery-l4770-compatible",
    "avery-l4785-compatible",
    "avery-22807-compatible",
    "avery-22830-compatible",
    "avery-94066-compatible",
    "avery-94089-compatible",
    "avery-94091-compatible",
    "avery-94500-compatible",
};

// One expected sheet, with all lengths in millimetres. The rows of the table are filled by
// position, so a field added or moved here has to be added or moved at the same place in each row,
// or values would silently land in the wrong field.
struct AverySheet {
    const char* id;
    double width, height;
    const char* paper;
    int rows, cols;
    // The margins run clockwise from the top. A gap may be negative: down the page, avery-7161
    // gives 8.114 + 6 x 46.778 + 5 x -0.035 + 8.393 = 297, exactly the height of A4. With the gap
    // clamped to zero the same sheet would come out 0.175 mm too tall.
    double top, right, bottom, left, gapX, gapY, radius;
    // Compared with the paper's isRound(), not derived from the radius, which is 2 in each row
    // marked round. Those rows also have equal width and height.
    bool round;
};

// The Avery-compatible sheets as the manufacturer measures them.
const AverySheet kAverySheets[] = {
    {"avery-5160-compatible", 66.675, 25.4, "Letter", 10, 3, 12.7, 3.968, 12.7, 3.969, 3.969, 0, 1.588,
     false},
    {"avery-5302-compatible", 88.9, 101.6, "Letter", 2, 2, 31.75, 12.7, 31.75, 12.7, 12.7, 12.7, 2, false},
    {"avery-5161-compatible", 101.6, 25.4, "Letter", 10, 2, 12.7, 3.968, 12.7, 3.969, 4.763, 0, 1.588, false},
    {"avery-5162-compatible", 101.6, 33.867, "Letter", 7, 2, 21.167, 3.968, 21.164, 3.969, 4.763, 0, 1.588,
     false},
    {"avery-5163-compatible", 101.6, 50.8, "Letter", 5, 2, 12.7, 3.81, 12.7, 4.127, 4.763, 0, 3.175, false},
    {"avery-6873-compatible", 95.25, 50.8, "Letter", 4, 2, 28.575, 9.525, 28.575, 9.525, 6.35, 6.35, 3.175,
     false},
    {"avery-5164-compatible", 101.6, 84.667, "Letter", 3, 2, 12.7, 3.968, 12.699, 3.969, 4.763, 0, 3.175,
     false},
    {"avery-5167-compatible", 44.45, 12.7, "Letter", 20, 4, 12.7, 7.145, 12.7, 7.144, 7.937, 0, 1.588, false},
    {"avery-5168-compatible", 88.9, 127, "Letter", 2, 2, 12.7, 12.7, 12.7, 12.7, 12.7, 0, 1.588, false},
    {"avery-5193-compatible", 41.276, 41.276, "Letter", 6, 4, 13.945, 10.561, 13.944, 10.559, 9.892, 0.771, 2,
     true},
    {"avery-5194-compatible", 63.5, 63.5, "Letter", 4, 3, 10.795, 7.366, 13.462, 5.334, 6.35, 0.381, 2, true},
    {"avery-5195-compatible", 44.45, 16.916, "Letter", 15, 4, 13.487, 9.145, 12.173, 7.544, 7.137, 0, 1.6,
     false},
    {"avery-5197-compatible", 101.6, 38.1, "Letter", 6, 2, 25.4, 4.763, 25.4, 4.762, 3.175, 0, 1.588, false},
    {"avery-5366-compatible", 87.313, 16.933, "Letter", 15, 2, 12.7, 13.493, 12.705, 13.494, 14.287, 0, 1.588,
     false},
    {"avery-5395-compatible", 85.725, 59.267, "Letter", 4, 2, 14.817, 17.462, 14.816, 17.463, 9.525, 4.233,
     4.762, false},
    {"avery-7160-compatible", 63.994, 38.1, "A4", 7, 3, 15.487, 6.447, 14.813, 7.479, 2.046, 0, 1.764, false},
    {"avery-7161-compatible", 63.571, 46.778, "A4", 6, 3, 8.114, 7.153, 8.393, 7.408, 2.363, -0.035, 2.469,
     false},
    {"avery-7162-compatible", 99.095, 33.902, "A4", 8, 2, 12.982, 4.437, 12.802, 3.986, 3.387, 0, 1.764,
     false},
    {"avery-7163-compatible", 99.095, 38.1, "A4", 7, 2, 15.169, 4.543, 15.131, 3.351, 3.916, 0, 1.764, false},
    {"avery-7164-compatible", 63.5, 71.98, "A4", 4, 3, 3.528, 7.152, 5.552, 7.352, 2.498, 0, 2.999, false},
    {"avery-7165-compatible", 99.06, 67.73, "A4", 4, 2, 13.04, 4.63, 13.04, 4.67, 2.58, 0, 2, false},
    {"avery-7169-compatible", 99.095, 138.994, "A4", 2, 2, 7.056, 4.402, 11.956, 5.009, 2.399, 0, 2.117,
     false},
    {"avery-8195-compatible", 44.45, 16.916, "Letter", 15, 4, 13.487, 9.145, 12.173, 7.544, 7.137, 0, 1.6,
     false},
    {"avery-8651-compatible", 38.1, 21.198, "A4", 13, 5, 10.901, 4.797, 10.525, 4.699, 2.501, 0, 1.764,
     false},
    {"avery-38931-compatible", 70, 25, "A4", 11, 3, 10, 0, 12, 0, 0, 0, 2, false},
    {"avery-l4770-compatible", 45.7, 25.4, "A4", 10, 4, 22, 8.8, 21, 10, 2.8, 0, 1.5, false},
    {"avery-l4785-compatible", 80, 50, "A4", 5, 2, 13, 17, 14, 18, 15, 5, 4, false},
    {"avery-22807-compatible", 50.8, 50.8, "Letter", 4, 3, 14.288, 20.636, 23.812, 7.938, 17.463, 12.7, 2,
     true},
    {"avery-22830-compatible", 57.15, 57.15, "Letter", 3, 3, 28.575, 13.493, 41.275, 10.319, 10.319, 19.05, 2,
     true},
    {"avery-94066-compatible", 25.4, 25.4, "Letter", 9, 7, 12.7, 7.938, 12.7, 7.938, 3.704, 3.175, 2, true},
    {"avery-94089-compatible", 50.8, 50.8, "Letter", 5, 4, 12.7, 6.35, 12.7, 6.35, 0, 0, 2, true},
    {"avery-94091-compatible", 38.1, 38.1, "Letter", 6, 5, 12.7, 4.762, 22.225, 7.938, 3.175, 3.175, 2, true},
    {"avery-94500-compatible", 25.4, 25.4, "Letter", 8, 6, 15.875, 15.875, 15.875, 15.875, 6.35, 6.35, 2,
     true},
};

// Keeps the order of the designs, so one comparison of two id lists checks both content and order.
std::vector<std::string> idsOf(const std::vector<Template>& designs)
{
    std::vector<std::string> ids;
    for (const Template& t : designs)
        ids.push_back(t.id());
    return ids;
}

} // namespace

TEST(TemplateCatalog, HoldsTheHundredAndThirtyDesignsInCatalogueOrder)
{
    const auto& catalogue = systemTemplates();
    ASSERT_EQ(catalogue.size(), 130u);
    EXPECT_EQ(idsOf(catalogue), kCatalogueOrder);
    const auto ids = idsOf(catalogue);
    // The comparison above would also pass if the same id stood twice in both lists. A set drops
    // duplicates, so 130 entries here prove that each id is unique, which lookup by id depends on.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 130u);
    // The start design is also the first of the catalogue, the one findTemplate falls back to when
    // no user designs are passed.
    EXPECT_EQ(startTemplate().id(), "address-standard");
    EXPECT_EQ(startTemplate().name(), "Standard Address Label");
}

TEST(TemplateCatalog, EveryDesignIsComplete)
{
    for (const Template& t : systemTemplates()) {
        // Adds the design's id to the failure messages of this pass; without it most checks in the
        // loop would not say which design failed.
        SCOPED_TRACE(t.id());
        EXPECT_FALSE(t.name().empty());
        EXPECT_FALSE(textOr(t.json(), "description").empty());
        EXPECT_FALSE(t.category().empty());
        // Read from the raw record with 0 as the default, so a missing size fails just like a zero
        // one.
        EXPECT_GT(numberOr(t.json(), "width", 0), 0);
        EXPECT_GT(numberOr(t.json(), "height", 0), 0);
        EXPECT_FALSE(t.elements().empty());
        // Created anew for each design: element ids must be unique within a design, but two
        // designs may use the same ones. The second value returned by insert() is false when the
        // id was already there.
        std::set<std::string> elementIds;
        for (const auto& e : t.elements())
            EXPECT_TRUE(elementIds.insert(e.id()).second) << "duplicate element id " << e.id();
        // The previews of the original catalogue are not shipped: every thumbnail is drawn.
        EXPECT_TRUE(t.previewUrl().empty());
        // Pictures come from inside the program, never from the network.
        for (const auto& e : t.elements()) {
            if (e.type() == "image") {
                // With a start position of 0, rfind can match only at the very beginning of the
                // text, so a result of 0 means the source starts with /images/.
                EXPECT_EQ(e.src().value_or("").rfind("/images/", 0), 0u) << e.src().value_or("");
            }
        }
    }
}

TEST(TemplateCatalog, ElementCountsFollowTheDesignBriefs)
{
    // Expected number of elements of each type in one design. The table is a sample of the
    // catalogue; a design without a row here does not have its counts checked by this test.
    struct Counts {
        const char* id;
        int text, barcode, qrcode, image, shape;
    };
    const Counts table[] = {
        {"address-standard", 3, 0, 0, 0, 0},
        {"standard", 2, 1, 0, 0, 0},
        {"promo-red", 5, 1, 0, 0, 1},
        {"warehouse-qr", 0, 1, 1, 0, 0},
        {"layout-foreign-normal", 7, 1, 0, 0, 1},
        {"shipping-4x6", 5, 1, 0, 0, 3},
        {"gs1-128-batch-label", 5, 1, 0, 0, 0},
        {"asset-slim-equipment", 9, 1, 1, 1, 2},
        {"asset-round-power-drive", 12, 1, 0, 1, 0},
        {"asset-black-industrial", 6, 2, 1, 1, 0},
        {"nutrition-label-simple", 7, 0, 0, 0, 2},
        {"fba-fnsku-warning-2-25x1-25", 6, 1, 0, 0, 0},
        {"acord-25", 2, 0, 0, 0, 3},
        {"ghs-avery-6873-hazard-label", 8, 0, 1, 0, 3},
        {"ghs-secondary-container-5163", 6, 0, 1, 0, 2},
        {"ghs-lab-bottle-compact", 5, 0, 1, 0, 2},
        {"barcode-retail-ean13", 2, 1, 0, 0, 0},
        {"barcode-qr-vcard", 2, 0, 1, 0, 0},
        {"avery-6873-compatible", 3, 0, 1, 0, 0},
        {"avery-5160-compatible", 2, 0, 0, 0, 0},
    };
    for (const Counts& c : table) {
        SCOPED_TRACE(c.id);
        const auto t = findTemplate(c.id);
        // An unknown id makes findTemplate return a fallback design, not an empty result. Without
        // comparing the id, a renamed design would have its row checked against the elements of a
        // different one.
        ASSERT_TRUE(t && t->id() == c.id);
        std::map<std::string, int> n;
        for (const auto& e : t->elements())
            ++n[e.type()];
        // Reading a key the map does not hold inserts it with 0, so a type the design lacks
        // compares as 0 without a special case. Element types other than these five would be
        // counted but not compared.
        EXPECT_EQ(n["text"], c.text);
        EXPECT_EQ(n["barcode"], c.barcode);
        EXPECT_EQ(n["qrcode"], c.qrcode);
        EXPECT_EQ(n["image"], c.image);
        EXPECT_EQ(n["shape"], c.shape);
    }
}

TEST(TemplateCatalog, GroupsHaveTheirCountsAndKeepCatalogueOrder)
{
    const auto groups = groupSystemTemplates(systemTemplates());
    // Stops the test on a wrong number of groups, because the loop below uses the same index for
    // the eight entries of expected.
    ASSERT_EQ(groups.size(), 8u);
    // The sizes add up to 144 for 130 designs, since a design may stand in several groups and so
    // is counted more than once. Despite its key, the group "all" has 111 members, not 130.
    const std::vector<std::pair<std::string, size_t>> expected = {
        {"all", 111}, {"promotion", 4}, {"retail", 16}, {"warehouse", 1},
        {"asset", 9}, {"new", 2},       {"foreign", 1}, {"vertical", 0},
    };
    for (size_t i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(groups[i].key, expected[i].first);
        EXPECT_EQ(groups[i].templates.size(), expected[i].second) << groups[i].key;
        // Members appear in catalogue order.
        size_t last = 0;
        for (const Template& t : groups[i].templates) {
            // Position in the reference list, which must not fall from one member to the next. For
            // example, promo-red at index 4 may come before layout-6x4-promo-yellow at index 8,
            // but not after it.
            const size_t at =
                std::find(kCatalogueOrder.begin(), kCatalogueOrder.end(), t.id()) - kCatalogueOrder.begin();
            EXPECT_GE(at, last);
            last = at;
        }
    }
    // The vertical group has no members, yet it is still returned as one of the eight; hidden() is
    // what marks it.
    EXPECT_TRUE(groups[7].hidden());
    EXPECT_EQ(groups[1].englishText, "Promotion / Celebration");
    // The retail barcode samples stand under Standard and Retail & Food.
    const auto in = [&](size_t g, const std::string& id) {
        // The index follows the order of expected above: 0 is all, 1 promotion, 2 retail and 5
        // new.
        const auto& ts = groups[g].templates;
        return std::any_of(ts.begin(), ts.end(), [&](const Template& t) { return t.id() == id; });
    };
    EXPECT_TRUE(in(0, "barcode-retail-ean13"));
    EXPECT_TRUE(in(2, "barcode-retail-ean13"));
    EXPECT_FALSE(in(2, "barcode-online-ean13"));
    EXPECT_TRUE(in(1, "layout-6x4-promo-yellow"));
    EXPECT_TRUE(in(5, "layout-6x4-promo-yellow"));
}

TEST(TemplateCatalog, AveryDesignsCarryTheirSheets)
{
    const auto presets = averySheetPresets();
    // Both lists are read with the same index below, so different lengths have to end the test
    // here.
    ASSERT_EQ(presets.size(), std::size(kAverySheets));
    for (size_t i = 0; i < presets.size(); ++i) {
        const AverySheet& s = kAverySheets[i];
        const Template& t = presets[i];
        SCOPED_TRACE(s.id);
        EXPECT_EQ(t.id(), s.id);
        EXPECT_EQ(t.category(), "avery");
        // EXPECT_DOUBLE_EQ forgives only a few units in the last binary place, so the table must
        // hold the catalogue's values digit for digit: 66.67 in place of 66.675 would fail.
        EXPECT_DOUBLE_EQ(t.width(), s.width);
        EXPECT_DOUBLE_EQ(t.height(), s.height);
        EXPECT_DOUBLE_EQ(t.background().borderRadius(), s.radius);
        const auto sheet = t.suggestedLayout();
        // The suggested sheet and each of its three parts may be absent. All four are checked
        // before the lines below look inside them, since reading an empty one would be undefined
        // behaviour.
        ASSERT_TRUE(sheet && sheet->paper && sheet->layout && sheet->spacing);
        EXPECT_EQ(sheet->paper->size(), s.paper);
        // The table holds only the paper's name, and the size follows from it: 210 x 297 for A4,
        // otherwise Letter's 215.9 x 279.4. The name is wrapped in std::string because == between
        // two char pointers compares addresses, not text.
        EXPECT_DOUBLE_EQ(sheet->paper->width(), std::string(s.paper) == "A4" ? 210 : 215.9);
        EXPECT_DOUBLE_EQ(sheet->paper->height(), std::string(s.paper) == "A4" ? 297 : 279.4);
        EXPECT_EQ(sheet->paper->isRound(), s.round);
        EXPECT_TRUE(sheet->layout->isManual());
        EXPECT_EQ(sheet->layout->rows(), s.rows);
        EXPECT_EQ(sheet->layout->cols(), s.cols);
        EXPECT_DOUBLE_EQ(sheet->spacing->marginTop(), s.top);
        EXPECT_DOUBLE_EQ(sheet->spacing->marginRight(), s.right);
        EXPECT_DOUBLE_EQ(sheet->spacing->marginBottom(), s.bottom);
        EXPECT_DOUBLE_EQ(sheet->spacing->marginLeft(), s.left);
        EXPECT_DOUBLE_EQ(sheet->spacing->gapX(), s.gapX);
        EXPECT_DOUBLE_EQ(sheet->spacing->gapY(), s.gapY);
    }
}

TEST(TemplateCatalog, EachPaperStandardOffersItsDefaultAverySheet)
{
    const auto letter = defaultAveryTemplate(PaperStandard::Letter);
    const auto a4 = defaultAveryTemplate(PaperStandard::A4);
    ASSERT_TRUE(letter && a4);
    // Both expected ids are also the first row of kAverySheets with that paper.
    EXPECT_EQ(letter->id(), "avery-5160-compatible");
    EXPECT_EQ(a4->id(), "avery-7160-compatible");
    EXPECT_EQ(a4->suggestedLayout()->paper->size(), "A4");
}

TEST(TemplateCatalog, LookupFallsBackToTheFirstDesignOfTheMergedList)
{
    const Template mine(Json{{"id", "custom-1"}, {"name", "Mine"}, {"category", "custom"}});
    // Shares its id with a built-in design, to show which of the two a lookup prefers.
    const Template shadow(Json{{"id", "standard"}, {"name", "My standard"}});
    EXPECT_EQ(findTemplate("standard")->name(), "Standard");
    // User designs are searched before the built-in ones, so one with the same id hides the
    // built-in design, but only in calls that pass it in.
    EXPECT_EQ(findTemplate("standard", {shadow})->name(), "My standard");
    EXPECT_EQ(findTemplate("custom-1", {mine})->name(), "Mine");
    // A lookup without a match returns the first design of the merged list: the user's first
    // design when there is one, otherwise the start design. A caller that must know whether the id
    // was found has to compare ids.
    EXPECT_EQ(findTemplate("custom-deleted", {mine})->id(), "custom-1");
    EXPECT_EQ(findTemplate("custom-deleted")->id(), "address-standard");
    const auto merged = allTemplates({mine});
    // The 130 built-in designs plus one, with the user's designs in front.
    ASSERT_EQ(merged.size(), 131u);
    EXPECT_EQ(merged.front().id(), "custom-1");
    EXPECT_EQ(merged[1].id(), "address-standard");
}

TEST(TemplateCatalog, ReadsTheCatalogueFormat)
{
    // Of these four entries, the one without an id and the one that is not an object are skipped,
    // and the other two keep their order. One bad entry does not cost the rest of the catalogue.
    const Json document =
        Json::parse(R"({"version":1,"templates":[{"id":"a"},{"name":"no id"},3,{"id":"b"}]})");
    EXPECT_EQ(idsOf(templatesFromCatalogJson(document)), (std::vector<std::string>{"a", "b"}));
    // A bare array is accepted as well as an object with a templates list; an object without that
    // list gives no designs and no error.
    EXPECT_EQ(templatesFromCatalogJson(Json::parse(R"([{"id":"x"}])")).size(), 1u);
    EXPECT_TRUE(templatesFromCatalogJson(Json::parse(R"({"other":[]})")).empty());
}
