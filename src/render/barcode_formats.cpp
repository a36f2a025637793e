/*
 * Decides which symbology an element draws and which text goes into it, and holds the tables of
 * ids, labels and samples behind those choices. The two-dimensional id list is the dividing line:
 * symbologyIds starts from it, and resolveSymbology and barcodeFormatsFor use it to keep 2D ids
 * off "barcode" elements and linear ones off "qrcode" elements. A value is first picked from the
 * row or the static text and then normalised for its symbology, so the id has to be known before
 * normalizeBarcodeValue runs. The tables are function-local constants built on first use, so
 * references to them stay valid until the program ends.
 */
#include "render/barcode_formats.h"

#include "core/text_trim.h"

#include <algorithm>
#include <cctype>

namespace tagsmith {

namespace {

// Empty text is not a number here. The characters go through unsigned char because std::isdigit is
// undefined for negative char values, which non-ASCII bytes can be.
bool allDigits(std::string_view text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

} // namespace

const std::vector<std::string>& twoDSymbologies()
{
    // An id listed here counts as 2D everywhere: "qrcode" elements may use it, and a "barcode"
    // element that stores it gets "code128" instead.
    static const std::vector<std::string> ids = {"qrcode",
                                                 "microqrcode",
                                                 "gs1qrcode",
                                                 "gs1dlqrcode",
                                                 "datamatrix",
                                                 "datamatrixrectangular",
                                                 "datamatrixrectangularextension",
                                                 "gs1datamatrix",
                                                 "gs1dldatamatrix",
                                                 "pdf417",
                                                 "pdf417compact",
                                                 "micropdf417",
                                                 "azteccode",
                                                 "azteccodecompact",
                                                 "maxicode"};
    return ids;
}

const std::vector<std::string>& symbologyIds()
{
    // The lambda runs once, on the first call, and works on a copy, so appending the linear ids
    // leaves the 2D list as it was.
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> all = twoDSymbologies();
        for (const char* id : {"code128",
                               "gs1-128",
                               "code39",
                               "code93",
                               "ean13",
                               "ean8",
                               "upca",
                               "upce",
                               "itf14",
                               "interleaved2of5",
                               "sscc18",
                               "isbn",
                               "ismn",
                               "issn",
                               "rationalizedCodabar",
                               "databaromni",
                               "databartruncated",
                               "databarstacked",
                               "databarstackedomni",
                               "databarlimited",
                               "databarexpanded",
                               "databarexpandedstacked"})
            all.emplace_back(id);
        return all;
    }();
    return ids;
}

bool isTwoDSymbology(const std::string& id)
{
    const auto& ids = twoDSymbologies();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool isSquareSymbology(const std::string& id)
{
    // The 2D test comes first, so a linear or unknown id is never square. A new 2D id counts as
    // square until it is excluded here.
    return isTwoDSymbology(id) && id != "pdf417" && id != "pdf417compact" && id != "micropdf417" &&
           id != "datamatrixrectangular" && id != "datamatrixrectangularextension";
}

const std::vector<BarcodeFormat>& barcodeFormats()
{
    // Holds only part of the known ids. symbologyLabel takes its names from here first, so an id
    // left out of this table needs a row in that function's own table or users see the raw id.
    static const std::vector<BarcodeFormat> formats = {
        {"code128", "Code 128", "General", "SKUs, serials, inventory IDs, and internal logistics labels.",
         "SKU-1001"},
        {"gs1-128", "GS1-128", "GS1", "Application identifiers for cartons, lots, dates, and SSCC labels.",
         "(01)09521234543213(10)ABC123"},
        {"code39", "Code 39", "Industrial", "Simple uppercase asset tags and legacy warehouse systems.",
         "ASSET-1001"},
        {"code93", "Code 93", "Industrial", "Compact alphanumeric labels where Code 39 is too wide.",
         "INV1001"},
        {"ean13", "EAN-13", "Retail", "13-digit global retail product codes.", "9520123456788"},
        {"ean8", "EAN-8", "Retail", "8-digit compact retail product codes.", "95200002"},
        {"upca", "UPC-A", "Retail", "12-digit North American retail product codes.", "012345000058"},
        {"upce", "UPC-E", "Retail", "Compressed UPC for small packages.", "01234558"},
        {"itf14", "ITF-14", "Shipping", "Carton and case labels for retail distribution.", "09521234543213"},
        {"interleaved2of5", "Interleaved 2 of 5", "Shipping", "Numeric warehouse, carton, and ticket labels.",
         "2401234567"},
        {"qrcode", "QR Code", "2D", "URLs, asset records, tickets, and mobile scan workflows.",
         "https://example.com/assets/ASSET-1001"},
        {"datamatrix", "Data Matrix", "2D", "Small electronics, medical, manufacturing, and parts labels.",
         "DM-1001"},
        {"pdf417", "PDF417", "2D", "Longer records, badges, shipping data, and ID-style labels.",
         "PDF417 sample payload 1001"},
        {"azteccode", "Aztec Code", "2D", "Ticketing, transport, and compact high-density labels.",
         "AZTEC-1001"},
        {"maxicode", "MaxiCode", "2D", "Parcel and carrier workflows where supported by scanners.",
         "MAXICODE-1001"},
    };
    return formats;
}

std::vector<BarcodeFormat> barcodeFormatsFor(const std::string& elementType)
{
    // Keeps the catalogue order. "barcode" gets the ten linear entries, "qrcode" the four 2D ones
    // left without MaxiCode, and any other element type an empty list.
    std::vector<BarcodeFormat> result;
    for (const auto& f : barcodeFormats()) {
        const bool twoD = isTwoDSymbology(f.id);
        if (elementType == "barcode" && !twoD)
            result.push_back(f);
        else if (elementType == "qrcode" && twoD && f.id != "maxicode")
            result.push_back(f);
    }
    return result;
}

std::optional<std::string> resolveSymbology(const std::string& elementType,
                                            const std::optional<std::string>& barcodeFormat)
{
    // A missing format becomes an empty string, which is not a 2D id, so both branches below fall
    // to their defaults.
    const std::string format = barcodeFormat.value_or("");
    if (elementType == "qrcode")
        return isTwoDSymbology(format) ? format : "qrcode";
    // Only empty and 2D ids are replaced here. An unknown id such as "foo" comes back unchanged on
    // a "barcode" element, while on a "qrcode" element it becomes "qrcode".
    if (elementType == "barcode")
        return !format.empty() && !isTwoDSymbology(format) ? format : "code128";
    return std::nullopt;
}

std::string resolveBarcodeValue(const TemplateElement& element, const ProductRow* row,
                                const std::string& defaultValue)
{
    // rfind with position 0 tests for a prefix only. Without a row, or with a thumbnail row, the
    // bound field is not looked at.
    if (row && row->id().rfind("template-mock-", 0) != 0) {
        const std::string key = element.field().value_or("sku");
        // trimSpace only decides whether the value is blank; the value is returned with its outer
        // spaces, and normalizeBarcodeValue takes them off.
        if (const auto v = row->value(key); v && !trimSpace(*v).empty())
            return *v;
    }
    const auto text = element.staticText();
    return text.empty() ? defaultValue : text;
}

std::string normalizeBarcodeValue(const std::string& symbologyId, const std::string& value)
{
    // For every id but "sscc18" trimming is all that happens; inner spaces stay, as some number
    // formats use them to separate groups.
    const std::string text(trimSpace(value));
    if (symbologyId != "sscc18")
        return text;
    std::string compact;
    std::copy_if(text.begin(), text.end(), std::back_inserter(compact),
                 [](unsigned char c) { return !std::isspace(c); });
    // A view onto compact, so dropping the prefix moves the start and copies nothing; compact has
    // to outlive it.
    std::string_view digits = compact;
    if (digits.rfind("(00)", 0) == 0)
        digits.remove_prefix(4);
    // "0 9521234 123456789" has 17 digits once the spaces are gone and becomes
    // "(00)09521234123456789". A value that already carries "(00)" loses it above and gets it back
    // here, so normalising twice changes nothing.
    if ((digits.size() == 17 || digits.size() == 18) && allDigits(digits))
        return "(00)" + std::string(digits);
    // Anything else keeps its inner spaces and is passed on merely trimmed, for the encoder to
    // judge.
    return text;
}

std::string symbologyLabel(const std::string& id)
{
    for (const auto& format : barcodeFormats())
        if (format.id == id)
            return format.label;
    // Names for ids the catalogue does not offer. The catalogue is searched first, so an id
    // present in both would show the catalogue's label.
    static const std::pair<const char*, const char*> others[] = {
        {"microqrcode", "Micro QR Code"},
        {"gs1qrcode", "GS1 QR Code"},
        {"gs1dlqrcode", "QR Code (GS1 Digital Link)"},
        {"datamatrixrectangular", "Data Matrix (rectangular)"},
        {"datamatrixrectangularextension", "Data Matrix (DMRE)"},
        {"gs1datamatrix", "GS1 DataMatrix"},
        {"gs1dldatamatrix", "Data Matrix (GS1 Digital Link)"},
        {"pdf417compact", "Compact PDF417"},
        {"micropdf417", "MicroPDF417"},
        {"azteccodecompact", "Compact Aztec Code"},
        {"sscc18", "SSCC-18"},
        {"isbn", "ISBN"},
        {"ismn", "ISMN"},
        {"issn", "ISSN"},
        {"rationalizedCodabar", "Codabar"},
        {"databaromni", "GS1 DataBar"},
        {"databartruncated", "GS1 DataBar Truncated"},
        {"databarstacked", "GS1 DataBar Stacked"},
        {"databarstackedomni", "GS1 DataBar Stacked Omnidirectional"},
        {"databarlimited", "GS1 DataBar Limited"},
        {"databarexpanded", "GS1 DataBar Expanded"},
        {"databarexpandedstacked", "GS1 DataBar Expanded Stacked"},
    };
    for (const auto& [known, label] : others)
        if (id == known)
            return label;
    return id;
}

bool isGs1Symbology(const std::string& id)
{
    // These are the ids zintSetupFor encodes in GS1 mode with bracketed application identifiers;
    // the two lists have to change together. The Digital Link ids are absent because their value
    // is encoded as ordinary text.
    static const std::vector<std::string> ids = {
        "gs1-128", "sscc18", "databarexpanded", "databarexpandedstacked", "gs1qrcode", "gs1datamatrix"};
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::optional<std::string> gs1FallbackFor(const std::string& symbologyId)
{
    // "sscc18" and the expanded DataBar ids have no plain counterpart here, so they get nothing
    // and a malformed value for them stays refused.
    if (symbologyId == "gs1-128")
        return "code128";
    if (symbologyId == "gs1qrcode" || symbologyId == "gs1dlqrcode")
        return "qrcode";
    if (symbologyId == "gs1datamatrix" || symbologyId == "gs1dldatamatrix")
        return "datamatrix";
    return std::nullopt;
}

} // namespace tagsmith
