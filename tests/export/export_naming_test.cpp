/*
 * Checks how the proposed file name is put together from a template id and a time, and which texts
 * are accepted as cut line styles.
 */
#include "export/cut_lines.h"
#include "export/export_naming.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace tagsmith {
namespace {

TEST(ExportNaming, TemplateIdAndLocalMinute)
{
    // The 59 seconds show that the time is cut to the minute, not rounded: the name says 0905.
    const QDateTime morning(QDate(2026, 3, 14), QTime(9, 5, 59));
    EXPECT_EQ(exportFileName("avery-5160-compatible", morning),
              QStringLiteral("Tagwright_avery-5160-compatible_20260314_0905.pdf"));
    // Slashes would make a folder of the proposed name.
    EXPECT_EQ(exportFileName("shop/price/big", morning),
              QStringLiteral("Tagwright_shop-price-big_20260314_0905.pdf"));
    // An empty id leaves out its separator too, so no double underscore appears.
    EXPECT_EQ(exportFileName("", morning), QStringLiteral("Tagwright_20260314_0905.pdf"));
    // 24-hour clock in local time, whatever zone the moment was given in.
    const QDateTime evening(QDate(2026, 12, 31), QTime(23, 59), QTimeZone::utc());
    // The expected text is converted to local time as well, so the test holds in whatever zone it
    // runs.
    EXPECT_EQ(exportFileName("x", evening),
              QStringLiteral("Tagwright_x_") + evening.toLocalTime().toString("yyyyMMdd_HHmm") + ".pdf");
}

TEST(CutLineStyle, ReadsTheThreeNames)
{
    EXPECT_EQ(cutLineStyleFromText("corner"), CutLineStyle::Corner);
    EXPECT_EQ(cutLineStyleFromText("full"), CutLineStyle::Full);
    EXPECT_EQ(cutLineStyleFromText("none"), CutLineStyle::None);
    // Matching is case-sensitive, and unknown text gives no value instead of a default style.
    EXPECT_EQ(cutLineStyleFromText("Corner"), std::nullopt);
    EXPECT_EQ(cutLineStyleFromText(""), std::nullopt);
}

} // namespace
} // namespace tagsmith
