// Calibrations kept per printer, paper and tray in the settings store: which one applies, and
// what a stored value that cannot be read does.

#include "core/key_value_store.h"
#include "editor/printer_calibrations.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tagsmith;

namespace {

constexpr auto kLetter = "215.9x279.4";
constexpr auto kA4 = "210x297";

CalibrationProfile profile(const char* printer, const char* paper, const char* tray, double offsetX)
{
    return {printer, paper, tray, {offsetX, 0, 1, 1}};
}

TEST(CalibrationLookup, PrinterPaperAndTrayThenPrinterAndPaperThenPrinterThenNone)
{
    const std::vector<CalibrationProfile> all{
        profile("office", kLetter, "Tray 2", 1),
        profile("office", kLetter, "", 2),
        profile("office", "", "", 3),
        profile("label-printer", kA4, "", 4),
        profile("Office", kA4, "", 5),
    };
    struct Case {
        const char* printer;
        const char* paper;
        const char* tray;
        double found; // the offset of the profile that applies; 0: none
    };
    const Case cases[] = {
        {"office", kLetter, "Tray 2", 1}, // all three
        {"office", kLetter, "Tray 1", 2}, // another tray: printer and paper
        {"office", kLetter, "", 2},       // the default tray
        {"office", kA4, "Tray 2", 3},     // another paper: the printer alone
        {"office", kA4, "", 3},
        {"label-printer", kA4, "Roll", 4},
        {"label-printer", kLetter, "", 0}, // no profile for every paper
        {"Office", kLetter, "", 0},        // names compare exactly, as CUPS names queues
        {"nowhere", kLetter, "", 0},
    };
    for (const Case& c : cases) {
        const auto found = findCalibration(all, c.printer, c.paper, c.tray);
        EXPECT_EQ(found ? found->calibration.offsetXMm : 0, c.found)
            << c.printer << " " << c.paper << " " << c.tray;
    }
    EXPECT_EQ(printersCalibratedFor(all, kLetter), std::vector<QString>({"office"}));
    EXPECT_EQ(printersCalibratedFor(all, kA4), std::vector<QString>({"Office", "label-printer", "office"}));
}

TEST(StoredCalibrations, ReadBackAsWrittenAndRefuseAnythingElse)
{
    const std::vector<CalibrationProfile> profiles{
        {"office", kLetter, "Tray 2", {1.25, -0.5, 1.0012, 0.9988}}};
    const auto back = parseCalibrationProfiles(calibrationProfilesText(profiles));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 1u);
    EXPECT_EQ(back->front().printer, "office");
    EXPECT_EQ(back->front().paper, kLetter);
    EXPECT_EQ(back->front().tray, "Tray 2");
    EXPECT_EQ(back->front().calibration, profiles.front().calibration);

    const char* unreadable[] = {
        "",
        "{not json",
        R"({"printer": "office"})",                                                        // not a list
        R"([{"paper": "210x297", "offsetX": 0, "offsetY": 0, "scaleX": 1, "scaleY": 1}])", // no printer
        R"([{"printer": "office", "offsetX": 0, "offsetY": 0, "scaleX": 1}])",             // a value missing
        R"([{"printer": "office", "offsetX": "1", "offsetY": 0, "scaleX": 1, "scaleY": 1}])",
        R"([{"printer": "office", "offsetX": 16, "offsetY": 0, "scaleX": 1, "scaleY": 1}])", // past 15 mm
        R"([{"printer": "office", "offsetX": 0, "offsetY": 0, "scaleX": 1.2, "scaleY": 1}])",
        R"([3])",
    };
    for (const char* text : unreadable) {
        const auto parsed = parseCalibrationProfiles(QString::fromUtf8(text));
        ASSERT_FALSE(parsed) << text;
        EXPECT_EQ(parsed.error().key, QStringLiteral("print.calibration_unreadable")) << text;
    }
    EXPECT_TRUE(parseCalibrationProfiles(QStringLiteral("[]")));
}

class PrinterCalibrationStore : public ::testing::Test {
protected:
    QTemporaryDir folder;
    LocalSettings settings{folder.filePath(QStringLiteral("settings.sqlite"))};
    PrinterCalibrations calibrations{settings};
};

TEST_F(PrinterCalibrationStore, SavingReplacesTheSameSlotAndRemovingForgetsIt)
{
    EXPECT_FALSE(calibrations.lookup("office", kLetter, "").calibration);
    ASSERT_TRUE(calibrations.save(profile("office", kLetter, "", 1)));
    ASSERT_TRUE(calibrations.save(profile("office", kLetter, "Tray 2", 2)));
    ASSERT_TRUE(calibrations.save(profile("office", kLetter, "", 1.5)));
    EXPECT_EQ(calibrations.all()->size(), 2u);
    EXPECT_EQ(calibrations.lookup("office", kLetter, "Tray 1").calibration->offsetXMm, 1.5);
    EXPECT_EQ(calibrations.lookup("office", kLetter, "Tray 2").calibration->offsetXMm, 2);
    EXPECT_FALSE(calibrations.lookup("office", kLetter, "").warning);

    ASSERT_TRUE(calibrations.remove("office", kLetter, "Tray 2"));
    EXPECT_EQ(calibrations.lookup("office", kLetter, "Tray 2").calibration->offsetXMm, 1.5);
    EXPECT_FALSE(calibrations.save({"office", kLetter, "", {20, 0, 1, 1}})); // past the limit
    EXPECT_FALSE(calibrations.save(profile("", kLetter, "", 0)));
    EXPECT_EQ(calibrations.all()->size(), 1u);
}

TEST_F(PrinterCalibrationStore, AnUnreadableValueMeansNoCalibrationAndIsSetAsideWhenANewOneIsSaved)
{
    const QString damaged = QStringLiteral(R"([{"printer": "office", "offsetX": 0.5, "offsetY": 0)");
    ASSERT_TRUE(settings.setValue(kPrinterCalibrationKey, damaged));
    const CalibrationLookup found = calibrations.lookup("office", kLetter, "");
    EXPECT_FALSE(found.calibration);
    ASSERT_TRUE(found.warning);
    EXPECT_TRUE(found.warning->startsWith("The stored printer calibrations cannot be read"))
        << found.warning->toStdString();

    ASSERT_TRUE(calibrations.save(profile("office", kLetter, "", 1)));
    EXPECT_EQ(settings.value(kUnreadableCalibrationKey).value_or(QString()), damaged);
    EXPECT_EQ(calibrations.lookup("office", kLetter, "").calibration->offsetXMm, 1);
    EXPECT_FALSE(calibrations.lookup("office", kLetter, "").warning);
}

} // namespace
