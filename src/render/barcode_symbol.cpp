/*
 * Encodes a SymbolRequest with zint and delivers it as scalable shapes, as a raster image or as a
 * bare verdict. zintSetupFor turns the symbology id and text into encoder settings, encodeWithZint
 * tries them, and encodeWithFallback repeats a malformed GS1 value in its plain symbology; the
 * public encoding functions all go through that last step. encodeSymbol copies the geometry out of
 * the zint symbol, which is freed on return, and paintSymbol later fits that copy into a box. No
 * state is kept between calls apart from constant tables and patterns.
 */
#include "render/barcode_symbol.h"

#include "fields/check_digit.h"
#include "render/barcode_formats.h"
#include "render/css_color.h"
#include "render/label_fonts.h"
#include "render/text_layout.h"

#include <QFontMetricsF>
#include <QRegularExpression>

#include <zint.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <numbers>

namespace tagsmith {

namespace {

// A module at scale 1 is one point, so a bar height in millimetres becomes modules by this.
constexpr double kMmPerModulePoint = 0.352778;
// GS1PARENS_MODE makes zint read application identifiers in round brackets rather than its default
// square ones. encodeWithZint tests the GS1_MODE bit to decide whether warnings count as refusals.
constexpr int kGs1Parens = GS1_MODE | GS1PARENS_MODE;

using ZintSymbol = std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)>;

// Everything zintSetupFor decides about one encoding. An option1 of -1 leaves zint's own default
// in place, heightModules wins over the height in the request, and option2Tries needs at least one
// entry, because encodeWithZint makes one attempt per entry.
struct ZintSetup {
    int symbology = 0;
    int inputMode = UNICODE_MODE;
    int option1 = -1;
    int option3 = 0;
    std::optional<double> heightModules;
    bool useRequestHeight = true;
    std::string data;
    std::vector<int> option2Tries = {0};
    // For ITF-14 given with its check digit: the digit the encoder must arrive at.
    std::optional<char> expectedCheckDigit;
};

Error encoderError(const std::string& message)
{
    // The key matters: encodeWithZint reports an error with this key as invalid data and one with
    // kLengthKey as a length problem.
    return Error{QString::fromStdString(message), QStringLiteral("barcode.encode_failed")};
}

// The key of a value refused for its length before zint sees it (zint pads short EAN/UPC).
constexpr const char* kLengthKey = "barcode.length";

std::string withoutChars(std::string text, std::string_view chars)
{
    text.erase(std::remove_if(text.begin(), text.end(),
                              [&](char c) { return chars.find(c) != std::string_view::npos; }),
               text.end());
    return text;
}

bool allDigits(std::string_view text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The main digits of an EAN/UPC value and its optional add-on ("+12" or "+12345").
std::pair<std::string, std::string> splitAddOn(const std::string& text)
{
    // The plus stays with the add-on, so joining the two parts gives the text back:
    // "9520123456788+12" splits into "9520123456788" and "+12". Without a plus the add-on is
    // empty.
    const auto plus = text.find('+');
    if (plus == std::string::npos)
        return {text, {}};
    return {text.substr(0, plus), text.substr(plus)};
}

// A book or serial number as printed under its symbol: the number, then groups separated by
// spaces ("978-1-56581-231-4 90000", "0311-175X 00 17"); an add-on may also follow a "+".
std::vector<std::string> spaceSeparatedGroups(const std::string& text)
{
    std::vector<std::string> groups;
    std::string current;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            // Runs of spaces and outer spaces yield no empty groups, so callers can rely on the
            // number of groups.
            if (!current.empty())
                groups.push_back(std::move(current));
            // A moved-from string has an unspecified content, so it has to be cleared before the
            // next group is collected.
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        groups.push_back(std::move(current));
    return groups;
}

bool isAddOn(std::string_view group)
{
    // EAN add-ons come in two lengths, two digits or five.
    return allDigits(group) && (group.size() == 2 || group.size() == 5);
}

// The number and its add-on ("+90000") of an ISBN or ISMN written either way.
std::pair<std::string, std::string> bookNumberAndAddOn(const std::string& text)
{
    // A written plus settles where the add-on starts, so the guess from spaces below is not
    // needed.
    if (text.find('+') != std::string::npos) {
        auto [main, addOn] = splitAddOn(text);
        return {withoutChars(main, "- "), addOn};
    }
    const auto groups = spaceSeparatedGroups(text);
    // "978-1-56581-231-4 90000" gives "9781565812314" and "+90000". Exactly two groups are
    // required, so a number written with spaces throughout, such as "978 1 56581 231 4", is joined
    // into one number instead of losing its tail.
    if (groups.size() == 2 && isAddOn(groups[1]))
        return {withoutChars(groups[0], "-"), "+" + groups[1]};
    return {withoutChars(text, "- "), {}};
}

std::string stripGtinPrefix(const std::string& text)
{
    // Spaces go first, so "(01) 09521234543213" is recognised too. The DataBar symbologies that
    // use this take the bare number, as the identifier 01 is implied by the symbol.
    std::string t = withoutChars(text, " ");
    if (t.rfind("(01)", 0) == 0)
        t.erase(0, 4);
    return t;
}

Result<ZintSetup> zintSetupFor(const std::string& bcid, const std::string& text)
{
    // Expects text that is already normalised. An error from here means that zint is never called
    // for the value.
    ZintSetup s;
    s.data = text;
    // zint pads short EAN/UPC values with zeros, which prints a different number than the
    // one asked for; refuse them instead.
    const auto eanLength = [&](std::initializer_list<size_t> lengths,
                               const char* message) -> std::optional<Error> {
        // Only the main digits are measured; an add-on is left for zint to judge. A non-digit
        // gives the general key, a wrong count of digits the length key, which is later reported
        // as TooLong even for a value that is too short.
        const auto main = splitAddOn(text).first;
        if (!allDigits(main))
            return encoderError(message);
        if (std::find(lengths.begin(), lengths.end(), main.size()) == lengths.end())
            return Error{QString::fromLatin1(message), QString::fromLatin1(kLengthKey)};
        return std::nullopt;
    };
    if (bcid == "qrcode" || bcid == "gs1dlqrcode") {
        // A GS1 Digital Link is a web address, so it is encoded as ordinary text without GS1 mode.
        s.symbology = BARCODE_QRCODE;
    } else if (bcid == "microqrcode") {
        s.symbology = BARCODE_MICROQR;
    } else if (bcid == "gs1qrcode") {
        s.symbology = BARCODE_QRCODE;
        s.inputMode = kGs1Parens;
    } else if (bcid == "datamatrix" || bcid == "gs1dldatamatrix") {
        s.symbology = BARCODE_DATAMATRIX;
        // Automatic sizing may otherwise choose a rectangle; this limits it to squares.
        s.option3 = DM_SQUARE;
    } else if (bcid == "gs1datamatrix") {
        s.symbology = BARCODE_DATAMATRIX;
        s.option3 = DM_SQUARE;
        s.inputMode = kGs1Parens;
    } else if (bcid == "datamatrixrectangular") {
        s.symbology = BARCODE_DATAMATRIX;
        // Each entry requests one fixed size. encodeWithZint goes through them in this order and
        // keeps the first that encodes, so the order decides which size is drawn.
        s.option2Tries = {25, 26, 27, 28, 29, 30};
    } else if (bcid == "datamatrixrectangularextension") {
        // DMRE sizes in order of capacity; asking for DMRE alone still picks squares.
        s.symbology = BARCODE_DATAMATRIX;
        s.option2Tries = {31, 32, 33, 34, 37, 40, 35, 41, 39, 36, 38, 46, 43, 44, 42, 47, 45, 48};
    } else if (bcid == "pdf417") {
        s.symbology = BARCODE_PDF417;
    } else if (bcid == "pdf417compact") {
        s.symbology = BARCODE_PDF417COMP;
    } else if (bcid == "micropdf417") {
        s.symbology = BARCODE_MICROPDF417;
    } else if (bcid == "azteccode") {
        s.symbology = BARCODE_AZTEC;
    } else if (bcid == "azteccodecompact") {
        s.symbology = BARCODE_AZTEC;
        // Here too each entry is one fixed size, and the first that takes the data wins. Left on
        // automatic, zint could choose a full-size Aztec symbol.
        s.option2Tries = {1, 2, 3, 4};
    } else if (bcid == "maxicode") {
        s.symbology = BARCODE_MAXICODE;
        s.option1 = 4;
    } else if (bcid == "code128") {
        s.symbology = BARCODE_CODE128;
    } else if (bcid == "gs1-128" || bcid == "sscc18") {
        // The length 21 below is the four characters of "(00)" plus 17 digits, the form
        // normalizeBarcodeValue makes of an SSCC without its check digit. With 18 digits the
        // length is 22, nothing is added, and zint checks the digit given.
        s.symbology = BARCODE_GS1_128;
        s.inputMode = kGs1Parens;
        // An SSCC may be given without its check digit; zint only verifies AI (00), so add it.
        if (bcid == "sscc18" && s.data.size() == 21 && s.data.rfind("(00)", 0) == 0 &&
            allDigits(s.data.substr(4)))
            s.data += *gs1CheckDigit(s.data.substr(4));
    } else if (bcid == "code39") {
        s.symbology = BARCODE_CODE39;
    } else if (bcid == "code93") {
        s.symbology = BARCODE_CODE93;
    } else if (bcid == "ean13") {
        if (auto e = eanLength({12, 13}, "EAN-13 needs 12 or 13 digits"))
            return *e;
        s.symbology = BARCODE_EANX;
    } else if (bcid == "ean8") {
        if (auto e = eanLength({7, 8}, "EAN-8 needs 7 or 8 digits"))
            return *e;
        // Eight digits given to the plain EAN symbology silently become an EAN-13.
        s.symbology = splitAddOn(text).first.size() == 8 ? BARCODE_EANX_CHK : BARCODE_EANX;
    } else if (bcid == "upca") {
        if (auto e = eanLength({11, 12}, "UPC-A needs 11 or 12 digits"))
            return *e;
        s.symbology = BARCODE_UPCA;
    } else if (bcid == "upce") {
        if (auto e = eanLength({6, 7, 8}, "UPC-E needs 6, 7 or 8 digits"))
            return *e;
        s.symbology = BARCODE_UPCE;
    } else if (bcid == "itf14") {
        s.symbology = BARCODE_ITF14;
        // "09521234543213" is sent as "0952123454321" with '3' expected back. Thirteen digits are
        // sent as they are and nothing is compared; any other length goes to zint unchanged apart
        // from its spaces.
        s.data = withoutChars(text, " ");
        if (s.data.size() == 14 && allDigits(s.data)) {
            // The encoder takes 13 digits and adds the check digit; given 14, it must agree.
            s.expectedCheckDigit = s.data.back();
            s.data.pop_back();
        }
    } else if (bcid == "interleaved2of5") {
        s.symbology = BARCODE_C25INTER;
    } else if (bcid == "isbn") {
        s.symbology = BARCODE_ISBNX;
        const auto [number, addOn] = bookNumberAndAddOn(text);
        s.data = number + addOn;
    } else if (bcid == "ismn") {
        s.symbology = BARCODE_EANX;
        auto [t, addOn] = bookNumberAndAddOn(text);
        // The older form starts with M where the newer one has 979-0: "M-2306-7118-7" arrives as
        // "M230671187" and becomes the 13 digits "9790230671187".
        if (!t.empty() && (t[0] == 'M' || t[0] == 'm'))
            t = "9790" + t.substr(1);
        if (t.size() != 13 || !allDigits(t))
            return encoderError("ISMN needs 13 digits starting 979-0");
        s.data = t + addOn;
    } else if (bcid == "issn") {
        // ISSN as EAN-13: 977, the first seven ISSN digits, the issue (00 unless given), the check.
        // Written out, the issue and the add-on follow the ISSN after spaces ("0311-175X 00 17").
        s.symbology = BARCODE_EANX;
        auto [main, addOn] = splitAddOn(text);
        if (addOn.empty()) {
            // Looked at only when no plus gave an add-on. For "0311-175X 00 17" the main part
            // becomes "0311-175X00" and the add-on "+17"; with two groups the second is the issue
            // and is joined on further down.
            const auto groups = spaceSeparatedGroups(text);
            if (groups.size() == 3 && isAddOn(groups[2])) {
                main = groups[0] + groups[1];
                addOn = "+" + groups[2];
            }
        }
        // Hyphens and spaces have to go before the prefix and length tests, so that "ISSN
        // 0311-175X" is reduced to its eight characters.
        std::string t = withoutChars(main, "- ");
        if (t.rfind("ISSN", 0) == 0)
            t.erase(0, 4);
        std::string issue = "00";
        // Ten characters are the eight of the ISSN and a two-digit issue, so the issue starts at
        // index 8.
        if (t.size() == 10)
            issue = t.substr(8);
        if ((t.size() != 8 && t.size() != 10) || !allDigits(t.substr(0, 7)) || !allDigits(issue))
            return encoderError(
                "ISSN needs 8 characters (NNNN-NNNC), optionally followed by a 2-digit issue");
        // "0311-175X 00 17" becomes "977031117500+17". The eighth ISSN character, which may be an
        // X, is left out because the EAN-13 has a check digit of its own; zint adds that to the
        // twelve digits.
        s.data = "977" + t.substr(0, 7) + issue + addOn;
    } else if (bcid == "rationalizedCodabar") {
        s.symbology = BARCODE_CODABAR;
    } else if (bcid == "databaromni") {
        s.symbology = BARCODE_DBAR_OMN;
        s.data = stripGtinPrefix(text);
        // The request's height is ignored for the DataBar family; zint's own height applies unless
        // heightModules sets one.
        s.useRequestHeight = false;
    } else if (bcid == "databartruncated") {
        s.symbology = BARCODE_DBAR_OMN;
        s.data = stripGtinPrefix(text);
        // The same zint symbology as "databaromni"; this lower fixed height is all that makes the
        // symbol truncated.
        s.heightModules = 13;
        s.useRequestHeight = false;
    } else if (bcid == "databarstacked") {
        s.symbology = BARCODE_DBAR_STK;
        s.data = stripGtinPrefix(text);
        s.useRequestHeight = false;
    } else if (bcid == "databarstackedomni") {
        s.symbology = BARCODE_DBAR_OMNSTK;
        s.data = stripGtinPrefix(text);
        s.useRequestHeight = false;
    } else if (bcid == "databarlimited") {
        s.symbology = BARCODE_DBAR_LTD;
        s.data = stripGtinPrefix(text);
        s.useRequestHeight = false;
    } else if (bcid == "databarexpanded") {
        s.symbology = BARCODE_DBAR_EXP;
        s.inputMode = kGs1Parens;
        s.useRequestHeight = false;
    } else if (bcid == "databarexpandedstacked") {
        s.symbology = BARCODE_DBAR_EXPSTK;
        s.inputMode = kGs1Parens;
        s.option2Tries = {0};
        s.useRequestHeight = false;
    } else {
        // resolveSymbology lets an unknown id through on "barcode" elements; this is where it is
        // refused.
        return encoderError("Unknown symbology \"" + bcid + "\"");
    }
    return s;
}

int rotationDegrees(const std::string& rotate)
{
    // Any other value, an empty one included, means no rotation.
    if (rotate == "R")
        return 90;
    if (rotate == "I")
        return 180;
    if (rotate == "L")
        return 270;
    return 0;
}

std::string errorText(const zint_symbol& z)
{
    return std::string(z.errtxt);
}

// Data that is not written as GS1 application identifiers at all (no AI at the start,
// unbalanced brackets, malformed AIs): zint's "Error 250" to "Error 258". A well-formed AI
// with a wrong length or content (259-261) is a mistake in the data and stays an error.
bool isGs1SyntaxError(const std::string& message)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(Error 25[0-8]\b|GS1ai|AIs must start with '\(')"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(QString::fromStdString(message)).hasMatch();
}

// One encoding: the symbol, or why there is none.
struct ZintOutcome {
    // Set only when both encoding and buffering succeeded, which is why callers test this pointer
    // to tell success from failure. It owns the zint symbol and makes the outcome movable but not
    // copyable.
    ZintSymbol symbol{nullptr, &ZBarcode_Delete};
    SymbolRefusal refusal = SymbolRefusal::None;
    std::string message; // zint's own text ("Error 275: Invalid check digit '2', expecting '1'")
};

ZintOutcome refused(SymbolRefusal refusal, std::string message)
{
    ZintOutcome outcome;
    outcome.refusal = refusal;
    outcome.message = std::move(message);
    return outcome;
}

SymbolRefusal refusalOf(int code)
{
    // Codes without a case of their own, such as a memory or option error, end up as Other; the
    // message still carries zint's text.
    switch (code) {
    case ZINT_ERROR_TOO_LONG:
        return SymbolRefusal::TooLong;
    case ZINT_ERROR_INVALID_DATA:
        return SymbolRefusal::InvalidData;
    case ZINT_ERROR_INVALID_CHECK:
        return SymbolRefusal::InvalidCheck;
    case ZINT_ERROR_NONCOMPLIANT:
        return SymbolRefusal::NotCompliant;
    default:
        return SymbolRefusal::Other;
    }
}

// Encodes one symbology without fallback; `vector` selects vector or raster output.
ZintOutcome encodeWithZint(const SymbolRequest& request, const std::string& bcid, bool vector)
{
    auto setup = zintSetupFor(bcid, request.text);
    if (!setup.ok())
        return refused(setup.error().key == QLatin1String(kLengthKey) ? SymbolRefusal::TooLong
                                                                      : SymbolRefusal::InvalidData,
                       setup.error().message.toStdString());
    const ZintSetup& s = *setup;
    // Each pass below either returns or overwrites this, so it would come back only if there were
    // no option to try.
    ZintOutcome last = refused(SymbolRefusal::InvalidData, "Error 778: No input data");
    for (const int option2 : s.option2Tries) {
        // Every attempt gets a fresh symbol, so nothing from a failed size carries over into the
        // next. The smart pointer frees it on every way out of the loop body.
        ZintSymbol z(ZBarcode_Create(), &ZBarcode_Delete);
        if (!z)
            return refused(SymbolRefusal::Other, "The barcode encoder is out of memory");
        z->symbology = s.symbology;
        z->input_mode = s.inputMode;
        // A GS1 symbol zint builds with a warning carries data no system accepts (a wrong
        // check digit, the 13th month): every warning counts as a refusal there.
        if (s.inputMode & GS1_MODE)
            z->warn_level = WARN_FAIL_ALL;
        if (s.option1 != -1)
            z->option_1 = s.option1;
        z->option_2 = option2;
        z->option_3 = s.option3;
        // Zint adds the blank margin itself, so the sizes read later include it. The flag is
        // combined with the others to keep what ZBarcode_Create set.
        z->output_options |= BARCODE_QUIET_ZONES;
        const bool twoD = isTwoDSymbology(bcid);
        // Unless the request says otherwise, linear symbols show their text and 2D symbols do not.
        z->show_hrt = request.includetext.value_or(!twoD) ? 1 : 0;
        // A fixed height comes before the requested one, and 2D symbols ignore the request's
        // height. A requested 10 mm becomes 10 / 0.352778, about 28.3 modules.
        if (s.heightModules)
            z->height = float(*s.heightModules);
        else if (s.useRequestHeight && request.height && !twoD)
            z->height = float(*request.height / kMmPerModulePoint);
        if (request.eclevel &&
            (bcid == "qrcode" || bcid == "gs1qrcode" || bcid == "gs1dlqrcode" || bcid == "microqrcode")) {
            // The position in this string gives zint's level number: L is 1, M 2, Q 3 and H 4. The
            // size test is needed because find also succeeds for an empty string or for "LM";
            // those leave zint's default in force.
            static const std::string levels = "LMQH";
            if (const auto at = levels.find(*request.eclevel);
                at != std::string::npos && request.eclevel->size() == 1)
                z->option_1 = int(at) + 1;
        }
        if (vector) {
            z->scale = 0.5f; // one vector unit per module
        } else {
            // Half the request's scale with a floor of 0.5: a scale of 4 gives 2, and any scale of
            // 1 or less gives 0.5.
            z->scale = float(std::max(0.5, request.scale / 2)); // raster: two pixels per module at scale 1
            // Colours matter to zint only for raster output; for vectors encodeSymbol takes them
            // from the request. The request holds hex digits without "#", so it is added for
            // parsing and removed again for zint. An unreadable colour becomes black.
            const auto fg = parseCssColor("#" + request.barcolor).value_or(Qt::black);
            qstrncpy(z->fgcolour, fg.name(QColor::HexRgb).mid(1).toLatin1().constData(), sizeof z->fgcolour);
            const auto bg =
                request.backgroundcolor ? parseCssColor("#" + *request.backgroundcolor) : std::nullopt;
            // The last two digits are the alpha. A missing or unreadable background thus becomes
            // fully transparent white, which renderSymbolRaster picks up through the alpha map.
            const QString bgText = bg ? bg->name(QColor::HexRgb).mid(1) : QStringLiteral("FFFFFF00");
            qstrncpy(z->bgcolour, bgText.toLatin1().constData(), sizeof z->bgcolour);
        }
        int rc = ZBarcode_Encode(z.get(), reinterpret_cast<const unsigned char*>(s.data.data()),
                                 int(s.data.size()));
        // Codes below ZINT_ERROR are success or a warning, so a warning still yields a symbol. GS1
        // data does not get that far, since its warnings were raised to errors above.
        if (rc < ZINT_ERROR) {
            if (s.expectedCheckDigit) {
                // The text zint prepares under the bars ends with the check digit it worked out.
                // For "09521234543214" that is '3' while '4' was given, so the value is refused
                // with a message worded like zint's own. Without this comparison a wrong digit
                // would silently be replaced by the right one.
                const std::string hrt(reinterpret_cast<const char*>(z->text));
                const std::string digits = withoutChars(hrt, " ");
                if (digits.empty() || digits.back() != *s.expectedCheckDigit)
                    return refused(SymbolRefusal::InvalidCheck,
                                   std::string("Error 275: Invalid check digit '") + *s.expectedCheckDigit +
                                       "', expecting '" + (digits.empty() ? '?' : digits.back()) + "'");
            }
            // Encoding only works out the modules; this call builds the vector list or the bitmap,
            // with the rotation applied. It can fail on its own, so its code is tested again.
            rc = vector ? ZBarcode_Buffer_Vector(z.get(), rotationDegrees(request.rotate))
                        : ZBarcode_Buffer(z.get(), rotationDegrees(request.rotate));
            if (rc < ZINT_ERROR) {
                ZintOutcome done;
                done.symbol = std::move(z);
                return done;
            }
        }
        // Any failure moves on to the next size, not just data that is too long. When none fits,
        // the caller is told the reason of the last size tried.
        last = refused(refusalOf(rc), errorText(*z));
    }
    return last;
}

// The result goes with the encoding: it names the symbology actually tried last and says whether
// that was the fallback.
struct FallbackOutcome {
    ZintOutcome encoded;
    SymbolRenderResult result;
};

// Encodes the request, falling back to the plain symbology for malformed GS1 data.
FallbackOutcome encodeWithFallback(const SymbolRequest& request, bool vector)
{
    FallbackOutcome first{encodeWithZint(request, request.bcid, vector), {request.bcid, false}};
    if (first.encoded.symbol)
        return first;
    const auto plain = gs1FallbackFor(request.bcid);
    // Only text that is not GS1 data at all is encoded again. "ABC-123" as "gs1-128" becomes a
    // plain Code 128, whereas a well-formed identifier with a wrong check digit stays refused, so
    // the mistake is not hidden in a plain symbol.
    if (!plain || !isGs1SyntaxError(first.encoded.message))
        return first;
    // If the plain symbology refuses the text too, its refusal replaces the first one.
    return FallbackOutcome{encodeWithZint(request, *plain, vector), {*plain, true}};
}

Error encoderError(const ZintOutcome& outcome)
{
    return encoderError(outcome.message);
}

constexpr double kModulesPerDigit = 7;

bool spreadsDigits(const std::string& bcid)
{
    // ISBN, ISMN and ISSN are listed because they are drawn as EAN-13 symbols.
    static const std::vector<std::string> ids = {"ean13", "ean8", "upca", "upce", "isbn", "ismn", "issn"};
    return std::find(ids.begin(), ids.end(), bcid) != ids.end();
}

QPainterPath hexagon(double cx, double cy, double diameter, int rotation)
{
    QPolygonF points;
    for (int i = 0; i < 6; ++i) {
        // Starts at 90 degrees plus the rotation and goes round in steps of 60. As y grows
        // downwards, an unrotated hexagon has its first corner straight below the centre, and the
        // diameter is measured from corner to corner.
        const double angle = (90 + rotation + 60.0 * i) * std::numbers::pi / 180;
        points << QPointF(cx + diameter / 2 * std::cos(angle), cy + diameter / 2 * std::sin(angle));
    }
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    return path;
}

} // namespace

SymbolRequest buildSymbolRequest(const TemplateElement& element, const std::string& symbologyId,
                                 const std::string& value)
{
    const auto style = element.style();
    // The request keeps colours without "#"; the encoding functions put it back before parsing.
    const auto hexOf = [](std::string colour) {
        colour.erase(std::remove(colour.begin(), colour.end(), '#'), colour.end());
        return colour;
    };
    SymbolRequest r;
    r.bcid = symbologyId;
    r.text = value;
    // Other element types leave both fields unset, so encodeWithZint applies its own rules for
    // height and text.
    if (element.type() == "barcode") {
        r.height = 10;
        r.includetext = style.showText();
    }
    r.textsize = style.fontSize().value_or(10);
    r.barcolor = r.textcolor = hexOf(style.color());
    if (const auto bg = style.backgroundColor())
        r.backgroundcolor = hexOf(*bg);
    if (element.type() == "qrcode")
        r.eclevel = style.qrErrorCorrection();
    return r;
}

Result<VectorSymbol> encodeSymbol(const SymbolRequest& request)
{
    const FallbackOutcome encoded = encodeWithFallback(request, true);
    if (!encoded.encoded.symbol)
        return encoderError(encoded.encoded);
    // This and the reference below point into memory owned by `encoded`, so everything the
    // VectorSymbol needs is copied before the function returns.
    const zint_symbol& z = *encoded.encoded.symbol;
    const zint_vector& v = *z.vector;
    VectorSymbol symbol;
    symbol.result = encoded.result;
    const QColor bar = parseCssColor("#" + request.barcolor).value_or(Qt::black);
    symbol.barColor = bar;
    // A text colour that cannot be read follows the bars, which themselves fall back to black.
    symbol.textColor = parseCssColor("#" + request.textcolor).value_or(bar);
    // Only exactly six hex digits count as a background; for anything else the field stays empty
    // and paintSymbol fills nothing behind the bars.
    static const QRegularExpression sixHex(QStringLiteral("^[0-9a-fA-F]{6}$"));
    if (request.backgroundcolor && sixHex.match(QString::fromStdString(*request.backgroundcolor)).hasMatch())
        symbol.background = QColor(QStringLiteral("#") + QString::fromStdString(*request.backgroundcolor));
    symbol.spreadText = spreadsDigits(symbol.result.actualFormat);

    // Padding is in vector units, which are modules here. Every shape and text position has to be
    // moved by this shift, or it would no longer line up with the enlarged size.
    const QPointF shift(request.paddingleft, request.paddingtop);
    symbol.size = QSizeF(v.width + request.paddingleft + request.paddingright,
                         v.height + request.paddingtop + request.paddingbottom);
    // With winding fill, overlapping rectangles stay solid; the default odd-even rule would leave
    // a hole where two of them overlap.
    symbol.bars.setFillRule(Qt::WindingFill);
    for (const zint_vector_rect* r = v.rectangles; r; r = r->next)
        symbol.bars.addRect(QRectF(r->x, r->y, r->width, r->height).translated(shift));
    for (const zint_vector_hexagon* h = v.hexagons; h; h = h->next)
        symbol.bars.addPath(hexagon(h->x + shift.x(), h->y + shift.y(), h->diameter, h->rotation));
    for (const zint_vector_circle* c = v.circles; c; c = c->next) {
        const QPointF centre = QPointF(c->x, c->y) + shift;
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        // A circle with a line width is a ring whose diameter runs to the middle of the line.
        // Diameter 10 and width 2 give radii 6 and 4, and the odd-even rule keeps the inside open.
        // If the line is wide enough to reach the centre, the inner ellipse is left out and a disc
        // remains.
        if (c->width > 0) {
            const double outer = c->diameter / 2 + c->width / 2, inner = c->diameter / 2 - c->width / 2;
            path.addEllipse(centre, outer, outer);
            if (inner > 0)
                path.addEllipse(centre, inner, inner);
        } else {
            path.addEllipse(centre, c->diameter / 2, c->diameter / 2);
        }
        (c->colour ? symbol.backgroundDots : symbol.foregroundRings).push_back(path);
    }
    // A text size of 10 keeps zint's own size and 20 doubles it; zero or a negative size counts as
    // 10.
    const double textScale = request.textsize > 0 ? request.textsize / 10 : 1;
    for (const zint_vector_string* s = v.strings; s; s = s->next) {
        SymbolText t;
        t.baseline = QPointF(s->x, s->y) + shift;
        t.size = s->fsize * textScale;
        t.halign = s->halign;
        t.width = s->width;
        t.rotation = s->rotation;
        t.text = QString::fromUtf8(reinterpret_cast<const char*>(s->text), s->length);
        symbol.texts.push_back(t);
    }
    return symbol;
}

void paintSymbol(QPainter& painter, const VectorSymbol& symbol, const QRectF& box)
{
    // Also prevents a division by zero in the scale below.
    if (symbol.size.isEmpty() || box.isEmpty())
        return;
    // The smaller ratio keeps the proportions and the whole symbol inside the box. A 100 by 50
    // symbol in a 300 by 100 box gets a scale of 2, fills 200 by 100 and has 50 free on either
    // side.
    const double k = std::min(box.width() / symbol.size.width(), box.height() / symbol.size.height());
    const QPointF origin(box.x() + (box.width() - symbol.size.width() * k) / 2,
                         box.y() + (box.height() - symbol.size.height() * k) / 2);
    painter.save();
    painter.translate(origin);
    painter.scale(k, k);
    painter.setPen(Qt::NoPen);
    // The background goes down first, because everything after it is drawn on top.
    if (symbol.background)
        painter.fillRect(QRectF(QPointF(0, 0), symbol.size), *symbol.background);
    painter.fillPath(symbol.bars, symbol.barColor);
    for (const auto& ring : symbol.foregroundRings)
        painter.fillPath(ring, symbol.barColor);
    // These come after the bars and rings, since they cut light areas into them. With no
    // background set they are painted white, not left transparent.
    for (const auto& dot : symbol.backgroundDots)
        painter.fillPath(dot, symbol.background.value_or(Qt::white));
    // The scaling has to end before the texts: their size and position are multiplied by k
    // themselves and would otherwise be scaled twice.
    painter.restore();

    for (const SymbolText& t : symbol.texts) {
        QFont font = labelFont("Arial", t.size * k);
        const QPointF baseline = origin + t.baseline * k;
        // Zint's alignment codes: 1 is left, 2 is right, and anything else is treated as centred.
        const auto align = t.halign == 1   ? HorizontalAlign::Left
                           : t.halign == 2 ? HorizontalAlign::Right
                                           : HorizontalAlign::Center;
        painter.save();
        // With the origin moved to the baseline point, the rotation turns the text about that
        // point, and the drawing below works from (0, 0).
        painter.translate(baseline);
        painter.rotate(t.rotation);
        if (symbol.spreadText && align == HorizontalAlign::Center && t.text.size() > 1) {
            // EAN/UPC digits stand each under its own seven modules. zint reports 8.5 modules a
            // digit, so spreading over its width would run neighbouring groups into each other.
            const double span = std::min<double>(t.width, kModulesPerDigit * t.text.size()) * k;
            // Six digits reported as 51 modules wide are limited to 42, which gives 7 a digit. The
            // first digit is then centred 17.5 modules left of the middle, each value times k.
            const double pitch = span / t.text.size();
            for (qsizetype i = 0; i < t.text.size(); ++i)
                drawTextRun(painter, t.text.mid(i, 1), font, symbol.textColor,
                            QPointF(-span / 2 + (i + 0.5) * pitch, 0), HorizontalAlign::Center);
        } else {
            drawTextRun(painter, t.text, font, symbol.textColor, QPointF(0, 0), align);
        }
        painter.restore();
    }
}

SymbolVerdict symbolVerdict(const SymbolRequest& request)
{
    // Encodes as vectors just like encodeSymbol, so both accept and refuse the same requests.
    const FallbackOutcome encoded = encodeWithFallback(request, true);
    SymbolVerdict verdict;
    // Filled in for a refusal as well, so the caller can see which symbology gave the message.
    verdict.result = encoded.result;
    if (!encoded.encoded.symbol) {
        verdict.refusal = encoded.encoded.refusal;
        verdict.message = encoded.encoded.message;
        return verdict;
    }
    const zint_vector& v = *encoded.encoded.symbol->vector;
    // At one unit per module this is the symbol's size in modules, quiet zones and padding
    // included, and equals VectorSymbol::size for the same request.
    verdict.modules = QSizeF(v.width + request.paddingleft + request.paddingright,
                             v.height + request.paddingtop + request.paddingbottom);
    return verdict;
}

Result<SymbolRenderResult> renderSymbolVector(QPainter& painter, const QRectF& box,
                                              const SymbolRequest& request)
{
    // On a refusal the painter is left untouched.
    auto symbol = encodeSymbol(request);
    if (!symbol.ok())
        return symbol.error();
    paintSymbol(painter, *symbol, box);
    return symbol->result;
}

Result<QImage> renderSymbolRaster(const SymbolRequest& request, SymbolRenderResult* result)
{
    const FallbackOutcome encoded = encodeWithFallback(request, false);
    if (!encoded.encoded.symbol)
        return encoderError(encoded.encoded);
    const zint_symbol& z = *encoded.encoded.symbol;
    // The out parameter is optional and is written only on success; after an error it keeps its
    // old content.
    if (result)
        *result = encoded.result;
    // A new QImage is uninitialised; the loops below write every pixel, so it needs no fill.
    QImage image(z.bitmap_width, z.bitmap_height, QImage::Format_ARGB32);
    for (int y = 0; y < z.bitmap_height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < z.bitmap_width; ++x) {
            // The cast comes before the multiplication, so the index is computed in size_t and
            // cannot overflow int on a large bitmap.
            const size_t i = size_t(y) * z.bitmap_width + x;
            const unsigned char* p = z.bitmap + i * 3;
            // The bitmap has three bytes a pixel, red, green and blue, and transparency sits in a
            // separate map with one byte a pixel. Zint provides that map only when a colour has an
            // alpha, so without it the pixel is opaque.
            const int alpha = z.alphamap ? z.alphamap[i] : 255;
            line[x] = qRgba(p[0], p[1], p[2], alpha);
        }
    }
    return image;
}

} // namespace tagsmith
