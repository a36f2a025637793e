/*
 * Checks the decisions made before a barcode is drawn: which symbology an element gets, which text
 * it encodes and how that text is tidied. The value is first chosen from the product row, the
 * element's static text or a default, and then normalised for its symbology. Choosing does not
 * trim, so blank checks and trimming must agree on what counts as a space.
 */
#include "render/barcode_formats.h"

#include <gtest/gtest.h>

using namespace tagsmith;

TEST(BarcodeFormats, ResolveSymbologyKeepsEachElementTypeToItsFamily)
{
    // A format from the other family is replaced by the family's default, qrcode or code128, so
    // switching an element's type cannot leave it with an unsuitable symbology. Element types that
    // are not barcodes give nullopt.
    EXPECT_EQ(resolveSymbology("qrcode", std::string("code128")), "qrcode");
    EXPECT_EQ(resolveSymbology("qrcode", std::string("datamatrix")), "datamatrix");
    EXPECT_EQ(resolveSymbology("qrcode", std::nullopt), "qrcode");
    EXPECT_EQ(resolveSymbology("barcode", std::string("datamatrix")), "code128");
    EXPECT_EQ(resolveSymbology("barcode", std::string("ean13")), "ean13");
    EXPECT_EQ(resolveSymbology("barcode", std::string("")), "code128");
    EXPECT_EQ(resolveSymbology("text", std::string("ean13")), std::nullopt);
}

TEST(BarcodeFormats, ValueComesFromTheRowThenStaticTextThenDefault)
{
    const TemplateElement unbound{Json{{"type", "barcode"}, {"staticText", "STATIC"}}};
    const TemplateElement bare{Json{{"type", "barcode"}}};
    const TemplateElement bound{Json{{"type", "barcode"}, {"field", "code"}, {"staticText", "STATIC"}}};
    const ProductRow withSku{Json{{"id", "1"}, {"sku", "SKU-9"}, {"code", "  C-1  "}}};
    const ProductRow blankSku{Json{{"id", "2"}, {"sku", "   "}}};
    const ProductRow mock{Json{{"id", "template-mock-barcode"}, {"sku", "SKU-9"}}};
    // An unbound element tries the row's sku, then its static text, then 12345678; a sku of spaces
    // counts as missing, but the number 0 is a real value. A bound element reads its own field
    // instead. The row with the mock id is passed over, so its sample data does not hide the
    // static text.
    EXPECT_EQ(resolveBarcodeValue(unbound, &withSku), "SKU-9");
    EXPECT_EQ(resolveBarcodeValue(unbound, &blankSku), "STATIC");
    EXPECT_EQ(resolveBarcodeValue(bare, &blankSku), "12345678");
    EXPECT_EQ(resolveBarcodeValue(bound, &withSku), "  C-1  "); // trimmed later, by normalisation
    EXPECT_EQ(resolveBarcodeValue(bound, &mock), "STATIC");
    EXPECT_EQ(resolveBarcodeValue(unbound, nullptr), "STATIC");
    const ProductRow numeric{Json{{"id", "3"}, {"sku", 0}}};
    EXPECT_EQ(resolveBarcodeValue(bare, &numeric), "0");
    // No-break and other Unicode spaces are as blank as ASCII ones, and are trimmed away.
    const ProductRow unicodeBlank{Json{{"id", "4"}, {"sku", "\u00a0\u00a0\u3000"}}};
    EXPECT_EQ(resolveBarcodeValue(unbound, &unicodeBlank), "STATIC");
    // Trimming has to work on whole UTF-8 characters. A no-break space is the bytes C2 A0, so
    // cutting single bytes would damage the stray A0 and C2 in the next check. Its literal is
    // split because the C of C-1 would otherwise be read as part of the hex escape.
    EXPECT_EQ(normalizeBarcodeValue("code128", "\u00a0C-1\u2007\u202f"), "C-1");
    // Bytes that are not text are never cut.
    EXPECT_EQ(normalizeBarcodeValue("code128", "\xa0" "C-1\xc2"), "\xa0" "C-1\xc2");
}

TEST(BarcodeFormats, SsccNormalisation)
{
    // Eighteen digits, with or without spaces, get the (00) prefix once. Seventeen digits, the
    // number without its check digit, get the prefix too, but no digit is added here. Sixteen
    // digits or another prefix such as (01) are not taken for an SSCC and are merely trimmed.
    const std::string digits = "095212345678901235";
    EXPECT_EQ(normalizeBarcodeValue("sscc18", "(00)" + digits), "(00)" + digits);
    EXPECT_EQ(normalizeBarcodeValue("sscc18", digits), "(00)" + digits);
    EXPECT_EQ(normalizeBarcodeValue("sscc18", " 0 9521 2345 6789 0123 5 "), "(00)" + digits);
    EXPECT_EQ(normalizeBarcodeValue("sscc18", "(00) 0952 1234 5678 9012 35"), "(00)" + digits);
    EXPECT_EQ(normalizeBarcodeValue("sscc18", "09521234567890123"), "(00)09521234567890123");
    EXPECT_EQ(normalizeBarcodeValue("sscc18", " 0952123456789012 "), "0952123456789012"); // 16 digits
    EXPECT_EQ(normalizeBarcodeValue("sscc18", "(01)09521234543213"), "(01)09521234543213");
    EXPECT_EQ(normalizeBarcodeValue("code128", "  a b  "), "a b");
}

TEST(BarcodeFormats, CatalogueAndWhatEachElementTypeOffers)
{
    // The two lists hold 10 and 4 formats, so the catalogue of 15 has an entry that neither
    // element type offers. Existing designs may use more than the lists show: maxicode is in
    // neither, yet it is known to be square.
    ASSERT_EQ(barcodeFormats().size(), 15u);
    std::vector<std::string> linear, twoD;
    for (const auto& f : barcodeFormatsFor("barcode"))
        linear.push_back(f.id);
    for (const auto& f : barcodeFormatsFor("qrcode"))
        twoD.push_back(f.id);
    EXPECT_EQ(linear, (std::vector<std::string>{"code128", "gs1-128", "code39", "code93", "ean13", "ean8",
                                                "upca", "upce", "itf14", "interleaved2of5"}));
    EXPECT_EQ(twoD, (std::vector<std::string>{"qrcode", "datamatrix", "pdf417", "azteccode"}));
    EXPECT_TRUE(isSquareSymbology("maxicode"));
    EXPECT_FALSE(isSquareSymbology("datamatrixrectangular"));
    EXPECT_FALSE(isSquareSymbology("pdf417"));
    EXPECT_FALSE(isSquareSymbology("code128"));
}
