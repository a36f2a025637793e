/*
 * Checks which typed addresses the import accepts for download, and which of those it treats as a
 * Google Sheet.
 */
#include "data/import_address.h"

#include <gtest/gtest.h>

namespace tagsmith {
namespace {

TEST(ImportAddress, OnlyHttpAddressesWithAHostAreDownloadable)
{
    // Spaces around an address are ignored. A spreadsheets address without a /d/ part and an id is
    // still downloadable but is no sheet. An address without a scheme is refused, not completed.
    const struct {
        const char* text;
        bool downloadable;
        bool sheet;
    } cases[] = {
        {"https://example.com/products.csv", true, false},
        {"  http://127.0.0.1:8080/list.json?x=1  ", true, false},
        {"https://docs.google.com/spreadsheets/d/Sheet_ok-1/edit#gid=0", true, true},
        {"https://docs.google.com/spreadsheets/u/0/", true, false},
        {"example.com/products.csv", false, false},
        {"file:///etc/passwd", false, false},
        {"ftp://example.com/a.csv", false, false},
        {"https://", false, false},
        {"not an address", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isDownloadableAddress(QString::fromUtf8(c.text)), c.downloadable) << c.text;
        EXPECT_EQ(isGoogleSheetImportAddress(QString::fromUtf8(c.text)), c.sheet) << c.text;
    }
}

} // namespace
} // namespace tagsmith
