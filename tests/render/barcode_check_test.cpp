/*
 * Checks barcode values against symbology rules before they reach the encoder. A symbology name
 * and raw value become a normalised SymbolRequest, which goes through checkBarcodeValue for
 * findings, barcodeRefusalText for the user's message and encodeSymbol for the symbol itself. The
 * expectations therefore apply to the value after normalisation. The check digit function is
 * tested alone first, since several suggested fixes depend on its results.
 */
#include "fields/check_digit.h"
#include "render/barcode_check.h"
#include "render/barcode_formats.h"

#include <zint.h>

#include <gtest/gtest.h>

#include <cstring>

namespace tagsmith {
namespace {

// The element type follows from the symbology, so the table below can mix linear and
// two-dimensional codes without naming the type each time.
SymbolRequest requestFor(const std::string& symbology, const std::string& value)
{
    TemplateElement element{
        Json{{"type", isTwoDSymbology(symbology) ? "qrcode" : "barcode"}, {"barcodeFormat", symbology}}};
    return buildSymbolRequest(element, symbology, normalizeBarcodeValue(symbology, value));
}

// The enum value is the index, so the names must stay in the enumerators' order, with one name for
// each rule passed in.
const char* ruleName(BarcodeRule rule)
{
    static const char* names[] = {"B1", "B2", "B3", "B4", "B5", "B6"};
    return names[int(rule)];
}

// Digits are weighted 3, 1, 3, ... from the right, so one function serves numbers of different
// lengths. For 400638133393 the weighted sum is 89, and 1 brings it to 90. A sum already on a
// multiple of ten gives 0, as for "0".
TEST(GS1CheckDigit, OneDigitForEveryGS1Number)
{
    const std::pair<const char*, char> cases[] = {
        {"400638133393", '1'}, {"952012345678", '8'},  {"0950600013435", '2'},     {"9520000", '2'},
        {"01234500005", '8'},  {"0952123454321", '3'}, {"00950110153000000", '7'}, {"0", '0'},
    };
    for (const auto& [digits, expected] : cases)
        EXPECT_EQ(gs1CheckDigit(digits), expected) << digits;
    // An empty string would sum to zero and look like a good check digit 0, so it has to give no
    // digit at all.
    EXPECT_EQ(gs1CheckDigit(""), std::nullopt);
    EXPECT_EQ(gs1CheckDigit("12a4"), std::nullopt);
    EXPECT_EQ(gs1CheckDigit(" 123"), std::nullopt);
}

// Each symbology's mistakes, in the order the rules ask them; a value that encodes says only
// what it leaves to the encoder.
TEST(BarcodeCheck, FindingsOfRealValues)
{
    struct Case {
        const char* symbology;
        const char* value;
        const char* rule; // the first finding, nullptr for none
        const char* fix;  // nullptr for none
        const char* key;
    };
    // The table keeps only a pointer to this text, so the string must outlive it. Even the largest
    // QR symbol holds 2953 bytes, so 8000 cannot fit.
    static const std::string tooLong(8000, 'x');
    // A wrong check digit (B3) comes with the corrected value: 400638133393 gives 1, so a final 2
    // becomes 1. The UPC-E number 0123455 stands for 01234500005, whose check digit is 8, hence
    // the fix 01234558. In the GS1 dates 251332 has month 13 and 250231 has 31 February; neither
    // has an obvious correction, so no fix is expected.
    const Case cases[] = {
        {"ean13", "4006381333931", nullptr, nullptr, ""},
        {"ean13", "4006381333932", "B3", "4006381333931", "preflight.rules.b3"},
        {"ean13", "400638133393", "B4", nullptr, "preflight.rules.b4"},
        {"ean13", "40063813339A", "B1", nullptr, "preflight.rules.b1_digits"},
        {"ean13", "40063813339310", "B2", nullptr, "preflight.rules.b2_two"},
        {"ean13", "40063813339", "B2", "040063813339", "preflight.rules.b2_two"},
        {"ean13", "4006381333931+123", "B2", nullptr, "preflight.rules.b2_add_on"},
        {"ean13", "4006381333932+12", "B3", "4006381333931+12", "preflight.rules.b3"},
        {"ean8", "95200003", "B3", "95200002", "preflight.rules.b3"},
        {"ean8", "9520000", "B4", nullptr, "preflight.rules.b4"},
        {"upca", "012345000059", "B3", "012345000058", "preflight.rules.b3"},
        {"upce", "01234559", "B3", "01234558", "preflight.rules.b3"},
        {"upce", "0123", "B2", nullptr, "preflight.rules.b2_three"},
        {"itf14", "09521234543214", "B3", "09521234543213", "preflight.rules.b3"},
        {"itf14", "0952123454321", "B4", nullptr, "preflight.rules.b4"},
        {"databaromni", "(01)09506000134353", "B3", "(01)09506000134352", "preflight.rules.b3"},
        {"code39", "asset-1", "B1", "ASSET-1", "preflight.rules.b1_code39"},
        {"code39", "AB_C", "B1", nullptr, "preflight.rules.b1_code39"},
        {"code128", "Größe", nullptr, nullptr, ""},
        {"code128", "Цена", "B1", nullptr, "preflight.rules.b1_latin1"},
        {"code93", "ÆØ", "B1", nullptr, "preflight.rules.b1_ascii"},
        {"interleaved2of5", "12A", "B1", nullptr, "preflight.rules.b1_digits"},
        {"rationalizedCodabar", "A123", "B1", nullptr, "preflight.rules.b1_encoder"},
        {"gs1-128", "(01)09506000134352(17)251231", nullptr, nullptr, ""},
        {"gs1-128", "(01)09506000134352(17)251332", "B5", nullptr, "preflight.rules.b5_month"},
        {"gs1-128", "(01)09506000134352(17)250231", "B5", nullptr, "preflight.rules.b5_day"},
        {"gs1-128", "(01)09506000134353(10)LOT", "B5", "(01)09506000134352(10)LOT",
         "preflight.rules.b5_check"},
        {"gs1-128", "(01)0950600013435", "B5", nullptr, "preflight.rules.b5_length"},
        {"sscc18", "(00)009501101530000003", "B5", "(00)009501101530000007", "preflight.rules.b5_check"},
        {"gs1datamatrix", "(01)09506000134352(17)251332", "B5", nullptr, "preflight.rules.b5_month"},
        // Plain text in a GS1-128 element prints as Code 128: nothing to say.
        {"gs1-128", "SKU-1001", nullptr, nullptr, ""},
        {"qrcode", tooLong.c_str(), "B2", nullptr, "preflight.rules.b2_encoder"},
    };
    for (const Case& c : cases) {
        // The value is cut to 40 characters so that the 8000-character case does not flood a
        // failure report.
        SCOPED_TRACE(std::string(c.symbology) + " " + std::string(c.value).substr(0, 40));
        const auto findings = checkBarcodeValue(requestFor(c.symbology, c.value));
        if (!c.rule) {
            // The streamed text is evaluated only when the expectation fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(findings.empty()) << findings.front().message.key;
            continue;
        }
        // This must stop the test, because the next lines read the first finding.
        ASSERT_FALSE(findings.empty());
        EXPECT_STREQ(ruleName(findings[0].rule), c.rule);
        EXPECT_EQ(findings[0].message.key, c.key);
        if (c.fix) {
            // A missing fix shows up as "none" in the comparison instead of throwing.
            EXPECT_EQ(findings[0].fix.value_or("none"), c.fix);
        } else {
            EXPECT_FALSE(findings[0].fix);
        }
        // A failure is the only finding.
        if (findings[0].failure()) {
            EXPECT_EQ(findings.size(), 1u);
        }
    }
}

// zint alone builds a GS1-128 symbol for the 13th month, with a warning; the check refuses it.
TEST(BarcodeCheck, MonthThirteenIsOnlyAWarningToTheEncoder)
{
    const char data[] = "(01)09506000134352(17)251332";
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = BARCODE_GS1_128;
    // GS1PARENS_MODE lets the data mark its application identifiers with round brackets instead of
    // zint's usual square ones.
    symbol->input_mode = GS1_MODE | GS1PARENS_MODE;
    const int rc =
        ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(data), int(std::strlen(data)));
    // An EXPECT rather than an ASSERT, so that the symbol is still deleted when the code differs.
    EXPECT_EQ(rc, ZINT_WARN_NONCOMPLIANT);
    ZBarcode_Delete(symbol);
    EXPECT_EQ(formatMessageText(barcodeRefusalText(requestFor("gs1-128", data)), QStringLiteral("en")),
              QStringLiteral("AI (17): there is no month 13"));
    EXPECT_FALSE(encodeSymbol(requestFor("gs1-128", data)).ok());
}

TEST(BarcodeCheck, ModulesNarrowerThanScannersReadAtTheBoxSize)
{
    // Ten letters and five digit pairs, with start, code switch, check and stop, take about 211
    // modules. In 60 mm that is 0.28 mm a module, in 20 mm only 0.09 mm.
    const SymbolRequest request = requestFor("code128", "ABCDEFGHIJ0123456789");
    EXPECT_TRUE(checkBarcodeValue(request, QSizeF(60, 15)).empty());
    const auto narrow = checkBarcodeValue(request, QSizeF(20, 15));
    ASSERT_EQ(narrow.size(), 1u);
    EXPECT_EQ(narrow[0].rule, BarcodeRule::B6);
    // B6 is advice, not a failure: the value can still be encoded.
    EXPECT_FALSE(narrow[0].failure());
    // The box the symbol needs at 0.19 mm a module, rounded up to a tenth.
    const QString text = formatMessageText(narrow[0].message, QStringLiteral("en"));
    // Only the start of each number is compared: 211 modules at 0.19 mm need about 40.1 mm, and
    // quiet zones would add a few more.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Modules 0.0"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("at least 4"))) << text.toStdString();
}

TEST(BarcodeCheck, TheErrorBoxSaysWhyInTheJobsLanguage)
{
    const SymbolRequest shortEan = requestFor("ean13", "40063813339");
    EXPECT_EQ(formatMessageText(barcodeRefusalText(shortEan), QStringLiteral("en")),
              QStringLiteral("EAN-13 needs 12 or 13 digits, got 11"));
    EXPECT_EQ(formatMessageText(barcodeRefusalText(shortEan), QStringLiteral("de")),
              QStringLiteral("EAN-13 braucht 12 oder 13 Ziffern, hat aber 11"));
    // For a symbology the encoder does not know, the message falls back to the raw name and the
    // encoder's own reason.
    EXPECT_EQ(formatMessageText(barcodeRefusalText(requestFor("codabar", "x")), QStringLiteral("en")),
              QStringLiteral("codabar cannot encode this value: Unknown symbology \"codabar\""));
}

} // namespace
} // namespace tagsmith
