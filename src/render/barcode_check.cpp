/*
 * Checks a barcode value and explains in plain messages why it cannot be encoded or what may go
 * wrong in print, with a corrected value where one can be worked out. checkBarcodeValue first
 * applies the character and length rules kept here, then asks the encoder through symbolVerdict
 * and translates its refusal. Only a value that encodes goes on to the notes about a missing check
 * digit and narrow modules, so a result is either one refusal or up to two notes.
 * barcodeRefusalText runs the same checks and returns a single message.
 */
#include "render/barcode_check.h"

#include "render/barcode_formats.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace tagsmith {

namespace {

// Symbologies of a fixed number of digits, one of them a check digit the encoder adds when it
// is left out.
struct DigitRule {
    std::string_view id;
    // The smallest length comes first, because digitFinding pads short values to lengths[0].
    int lengths[3];   // the accepted numbers of digits, 0 for none
    // A value with one of the other accepted lengths is taken to lack its check digit and gets the
    // B4 note.
    int withCheck;    // the number that holds the check digit
    bool addOn;       // "+12" or "+12345" may follow (EAN/UPC)
    bool gtin;        // written "(01)..." (DataBar): the prefix and spaces are dropped first
    bool dropsSpaces; // spaces are dropped first (ITF-14)
};

// An id listed here is checked by digitFinding, any other by characterFinding. The ids must equal
// the request's bcid exactly.
constexpr DigitRule kDigitRules[] = {
    {"ean13", {12, 13, 0}, 13, true, false, false},
    {"ean8", {7, 8, 0}, 8, true, false, false},
    {"upca", {11, 12, 0}, 12, true, false, false},
    {"upce", {6, 7, 8}, 8, true, false, false},
    {"itf14", {13, 14, 0}, 14, false, false, true},
    {"databaromni", {13, 14, 0}, 14, false, true, false},
    {"databartruncated", {13, 14, 0}, 14, false, true, false},
    {"databarstacked", {13, 14, 0}, 14, false, true, false},
    {"databarstackedomni", {13, 14, 0}, 14, false, true, false},
    {"databarlimited", {13, 14, 0}, 14, false, true, false},
};

const DigitRule* digitRuleFor(const std::string& id)
{
    for (const auto& rule : kDigitRules)
        if (rule.id == id)
            return &rule;
    return nullptr;
}

// The names in braces in the English text have to match the names in `values`, since those supply
// what is filled in.
MessageText text(const char* key, const char* english, MessageValues values = {})
{
    return MessageText{key, english, std::move(values)};
}

QString label(const std::string& id)
{
    return QString::fromStdString(symbologyLabel(id));
}

// zint's text without its number: "Invalid check digit '2', expecting '1'".
QString encoderReason(const std::string& message)
{
    // Anchored at the start, so only the leading "Error <number>: " or "Warning <number>: " is cut
    // and similar words later in the message stay. Static, so the pattern is built once.
    static const QRegularExpression number(QStringLiteral("^(Error|Warning) \\d+: "));
    return QString::fromStdString(message).remove(number);
}

// `kind` describes the fix, so it means something only when `fix` is set; findings without a fix
// simply carry the default.
BarcodeFinding finding(BarcodeRule rule, MessageText message, std::optional<std::string> fix = {},
                       ValueFix kind = ValueFix::CheckDigit)
{
    return BarcodeFinding{rule, std::move(message), std::move(fix), kind};
}

bool isDigit(char c)
{
    // Compares with the ASCII range directly, so the result does not depend on the locale.
    return c >= '0' && c <= '9';
}

// The code points of UTF-8 text, each with its bytes.
template <typename Visit> void forEachCharacter(const std::string& text, Visit visit)
{
    // `visit` gets the code point and its text, and returns false to stop the walk early.
    const QString unicode = QString::fromStdString(text);
    for (qsizetype i = 0; i < unicode.size();) {
        // A character beyond U+FFFF takes two UTF-16 units. Joining them lets a message quote a
        // whole emoji instead of half of one.
        const char32_t c = unicode.at(i).isHighSurrogate() && i + 1 < unicode.size()
                               ? QChar::surrogateToUcs4(unicode.at(i), unicode.at(i + 1))
                               : unicode.at(i).unicode();
        const qsizetype length = c > 0xFFFF ? 2 : 1;
        if (!visit(c, unicode.mid(i, length)))
            return;
        i += length;
    }
}

BarcodeFinding badCharacter(const std::string& id, const QString& character, const char* key,
                            const char* english)
{
    return finding(
        BarcodeRule::B1,
        text(key, english, {{QStringLiteral("char"), character}, {QStringLiteral("symbology"), label(id)}}));
}

// B1 of the symbologies whose characters are known without asking the encoder.
std::optional<BarcodeFinding> characterFinding(const std::string& id, const std::string& value)
{
    // Stays empty for symbologies without a branch below; their values are judged by the encoder
    // alone.
    std::optional<BarcodeFinding> found;
    if (id == "code39") {
        static constexpr std::string_view allowed = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ -.$/+%";
        bool onlyLowerCase = true;
        forEachCharacter(value, [&](char32_t c, const QString& character) {
            // The test for c < 128 has to come before the cast: U+0141 cut down to a char is 0x41,
            // which is \"A\", and would pass as allowed.
            if (c < 128 && allowed.find(char(c)) != std::string_view::npos)
                return true;
            // The walk goes on after the first bad character, unlike in the branches below,
            // because a fix depends on all of them: \"ab-1\" can become \"AB-1\", but in \"aé\"
            // the é rules the capitals out.
            if (!(c >= 'a' && c <= 'z'))
                onlyLowerCase = false;
            // The message quotes the first bad character; later ones affect only whether a fix is
            // offered.
            if (!found)
                found =
                    badCharacter(id, character, "preflight.rules.b1_code39",
                                 "“{char}” cannot be encoded in {symbology}: it takes A–Z, 0–9, space and "
                                 "- . $ / + %");
            return true;
        });
        // The encoder would print lower case as capitals, which scanners then read.
        if (found && onlyLowerCase) {
            found->fix = QString::fromStdString(value).toUpper().toStdString();
            found->fixKind = ValueFix::Upper;
        }
    } else if (id == "code93") {
        forEachCharacter(value, [&](char32_t c, const QString& character) {
            if (c < 128)
                return true;
            found = badCharacter(id, character, "preflight.rules.b1_ascii",
                                 "“{char}” cannot be encoded in {symbology}: it takes ASCII characters only");
            return false;
        });
    } else if (id == "code128") {
        forEachCharacter(value, [&](char32_t c, const QString& character) {
            // The limit is the last Latin-1 code point: ÿ (U+00FF) passes, € (U+20AC) does not.
            if (c <= 0xFF)
                return true;
            found = badCharacter(id, character, "preflight.rules.b1_latin1",
                                 "“{char}” cannot be encoded in {symbology}: it takes Western European "
                                 "characters only");
            return false;
        });
    } else if (id == "interleaved2of5") {
        forEachCharacter(value, [&](char32_t c, const QString& character) {
            if (c < 128 && isDigit(char(c)))
                return true;
            found = badCharacter(id, character, "preflight.rules.b1_digits",
                                 "“{char}” cannot be encoded in {symbology}: it takes digits only");
            return false;
        });
    }
    return found;
}

// A value of a digit symbology taken apart: what the encoder counts, and where.
struct DigitValue {
    std::string prefix; // "(01)" of a GTIN
    std::string digits; // the main number, spaces dropped where the encoder drops them
    std::string addOn;  // after "+", without it
    // Separate from `addOn` being empty, so that a value ending in a bare \"+\" is still seen as
    // having an add-on, one of 0 digits.
    bool hasAddOn = false;
};

DigitValue splitDigits(const DigitRule& rule, const std::string& value)
{
    DigitValue parts;
    std::string main = value;
    if (rule.addOn) {
        // Splits at the first plus. A second one stays in the add-on, where digitFinding reports
        // it as a bad character.
        if (const auto plus = value.find('+'); plus != std::string::npos) {
            main = value.substr(0, plus);
            parts.addOn = value.substr(plus + 1);
            parts.hasAddOn = true;
        }
    }
    // Spaces go before the prefix is looked for, so \"(01) 123 456\" yields the prefix \"(01)\"
    // and the digits \"123456\". For the EAN and UPC rules spaces stay in and are reported as
    // characters that cannot be encoded.
    if (rule.gtin || rule.dropsSpaces)
        main.erase(std::remove(main.begin(), main.end(), ' '), main.end());
    if (rule.gtin && main.rfind("(01)", 0) == 0) {
        parts.prefix = "(01)";
        main.erase(0, 4);
    }
    parts.digits = std::move(main);
    return parts;
}

std::string joined(const DigitValue& parts, const std::string& digits)
{
    // Puts the parts back together around new digits. Spaces dropped by splitDigits do not return,
    // but the plus does, even with nothing after it.
    return parts.prefix + digits + (parts.hasAddOn ? "+" + parts.addOn : std::string());
}

MessageText lengthText(const std::string& id, const DigitRule& rule, std::size_t count)
{
    MessageValues values{{QStringLiteral("symbology"), label(id)},
                         {QStringLiteral("count"), qint64(count)},
                         {QStringLiteral("first"), rule.lengths[0]},
                         {QStringLiteral("second"), rule.lengths[1]}};
    // A third length of 0 means the symbology accepts two lengths, and the message must not offer
    // 0 as a choice.
    if (rule.lengths[2] == 0)
        return text("preflight.rules.b2_two", "{symbology} needs {first} or {second} digits, got {count}",
                    std::move(values));
    values.emplace(QStringLiteral("third"), rule.lengths[2]);
    return text("preflight.rules.b2_three",
                "{symbology} needs {first}, {second} or {third} digits, got {count}", std::move(values));
}

// B1 and B2 of a digit symbology.
std::optional<BarcodeFinding> digitFinding(const std::string& id, const DigitRule& rule,
                                           const SymbolRequest& request)
{
    const DigitValue parts = splitDigits(rule, request.text);
    // Characters are checked before lengths, the main number before the add-on, so a letter is
    // named as the problem instead of being counted as a digit.
    for (const std::string* digits : {&parts.digits, &parts.addOn}) {
        std::optional<BarcodeFinding> found;
        forEachCharacter(*digits, [&](char32_t c, const QString& character) {
            if (c < 128 && isDigit(char(c)))
                return true;
            found = badCharacter(id, character, "preflight.rules.b1_digits",
                                 "“{char}” cannot be encoded in {symbology}: it takes digits only");
            return false;
        });
        if (found)
            return found;
    }
    // Only ASCII digits are left at this point, so the size in bytes is the number of digits.
    const int count = int(parts.digits.size());
    // The test for 0 is needed because 0 also fills the unused places in `lengths`: without it an
    // empty value would be found there and accepted.
    if (std::find(std::begin(rule.lengths), std::end(rule.lengths), count) == std::end(rule.lengths) ||
        count == 0) {
        BarcodeFinding tooShortOrLong = finding(BarcodeRule::B2, lengthText(id, rule, parts.digits.size()));
        // Leading zeros keep the number's value; offered where the padded value encodes.
        if (count > 0 && count < rule.lengths[0]) {
            // With ean13, \"12345\" gets seven zeros in front to reach 12 digits, the length
            // without a check digit. Copying the request keeps its other settings, so the trial
            // encodes under the same conditions. A value that is too long gets no fix.
            SymbolRequest padded = request;
            padded.text =
                joined(parts, std::string(std::size_t(rule.lengths[0] - count), '0') + parts.digits);
            if (symbolVerdict(padded).ok()) {
                tooShortOrLong.fix = padded.text;
                tooShortOrLong.fixKind = ValueFix::Pad;
            }
        }
        return tooShortOrLong;
    }
    // Reached only when the main number has a valid length, so a value wrong in both parts is
    // reported for its main number first.
    if (parts.hasAddOn && parts.addOn.size() != 2 && parts.addOn.size() != 5)
        return finding(BarcodeRule::B2,
                       text("preflight.rules.b2_add_on", "The add-on needs 2 or 5 digits, got {count}",
                            {{QStringLiteral("count"), qint64(parts.addOn.size())}}));
    return std::nullopt;
}

// The value with its check character (the last digit or X before an add-on) replaced.
std::optional<std::string> withCheckCharacter(const std::string& value, char expected)
{
    const auto plus = value.find('+');
    std::size_t end = plus == std::string::npos ? value.size() : plus;
    // Walks back from the end, or from the plus, over separators such as spaces and hyphens to the
    // last digit or X. With 4 expected, \"96385075+12\" becomes \"96385074+12\" and the add-on is
    // left alone. Without such a character there is no fix.
    while (end > 0) {
        const char c = value[end - 1];
        if (isDigit(c) || c == 'X' || c == 'x') {
            std::string fixed = value;
            fixed[end - 1] = expected;
            return fixed;
        }
        --end;
    }
    return std::nullopt;
}

BarcodeFinding checkDigitFinding(const std::string& value, const std::string& message)
{
    static const QRegularExpression expecting(QStringLiteral("expecting '(.)'"));
    const auto match = expecting.match(QString::fromStdString(message));
    // When the encoder does not say which character it expected, its own reason is shown and no
    // fix is offered.
    if (!match.hasMatch())
        return finding(BarcodeRule::B3, text("preflight.rules.b3_encoder", "Wrong check digit: {reason}",
                                             {{QStringLiteral("reason"), encoderReason(message)}}));
    const QString digit = match.captured(1);
    return finding(
        BarcodeRule::B3,
        text("preflight.rules.b3", "Expected check digit {digit}", {{QStringLiteral("digit"), digit}}),
        withCheckCharacter(value, digit.at(0).toLatin1()));
}

// B5: what the encoder says of GS1 data, in words for the data's writer.
BarcodeFinding gs1Finding(const std::string& value, const std::string& message)
{
    // The patterns below depend on the encoder's English wording. A message that fits none of them
    // is not lost: it falls through to the general B5 text at the end, without a fix.
    const QString said = QString::fromStdString(message);
    static const QRegularExpression checksum(
        QStringLiteral("AI \\((\\d+)\\) position (\\d+): Bad checksum '(.)', expected '(.)'"));
    static const QRegularExpression month(
        QStringLiteral("AI \\((\\d+)\\) position \\d+: Invalid month '(\\d+)'"));
    static const QRegularExpression day(
        QStringLiteral("AI \\((\\d+)\\) position \\d+: Invalid day '(\\d+)'"));
    static const QRegularExpression length(QStringLiteral("Invalid data length for AI \\((\\d+)\\)"));
    if (const auto m = checksum.match(said); m.hasMatch()) {
        const std::string ai = "(" + m.captured(1).toStdString() + ")";
        std::optional<std::string> fixed;
        if (const auto at = value.find(ai); at != std::string::npos) {
            // The reported position counts from 1 within the data after the AI. For \"(01)\" at
            // index 0 and position 14 this gives 0 + 4 + 14 - 1 = 17, the last of the 14 digits.
            const std::size_t digit = at + ai.size() + std::size_t(m.captured(2).toInt()) - 1;
            // The digit found must be the one the encoder complained about. If the AI text occurs
            // more than once and the first place holds something else, no fix is offered instead
            // of changing the wrong digit.
            if (digit < value.size() && value[digit] == m.captured(3).at(0).toLatin1()) {
                fixed = value;
                (*fixed)[digit] = m.captured(4).at(0).toLatin1();
            }
        }
        return finding(
            BarcodeRule::B5,
            text("preflight.rules.b5_check", "AI ({ai}): expected check digit {digit}",
                 {{QStringLiteral("ai"), m.captured(1)}, {QStringLiteral("digit"), m.captured(4)}}),
            std::move(fixed));
    }
    if (const auto m = month.match(said); m.hasMatch())
        return finding(
            BarcodeRule::B5,
            text("preflight.rules.b5_month", "AI ({ai}): there is no month {month}",
                 {{QStringLiteral("ai"), m.captured(1)}, {QStringLiteral("month"), m.captured(2)}}));
    if (const auto m = day.match(said); m.hasMatch())
        return finding(BarcodeRule::B5,
                       text("preflight.rules.b5_day", "AI ({ai}): there is no day {day} in that month",
                            {{QStringLiteral("ai"), m.captured(1)}, {QStringLiteral("day"), m.captured(2)}}));
    if (const auto m = length.match(said); m.hasMatch())
        return finding(BarcodeRule::B5,
                       text("preflight.rules.b5_length", "AI ({ai}): the data has the wrong length",
                            {{QStringLiteral("ai"), m.captured(1)}}));
    return finding(BarcodeRule::B5, text("preflight.rules.b5", "GS1 data: {reason}",
                                         {{QStringLiteral("reason"), encoderReason(message)}}));
}

BarcodeFinding refusalFinding(const SymbolRequest& request, const SymbolVerdict& verdict)
{
    // Messages name the symbology that was drawn, which may differ from the requested one. GS1
    // data is handled before the kind of refusal is looked at, so a wrong check digit there
    // becomes B5, not B3.
    const std::string& drawnAs = verdict.result.actualFormat;
    if (isGs1Symbology(drawnAs))
        return gs1Finding(request.text, verdict.message);
    const MessageValues values{{QStringLiteral("symbology"), label(drawnAs)},
                               {QStringLiteral("reason"), encoderReason(verdict.message)}};
    switch (verdict.refusal) {
    case SymbolRefusal::InvalidCheck:
        return checkDigitFinding(request.text, verdict.message);
    case SymbolRefusal::TooLong:
        return finding(BarcodeRule::B2,
                       text("preflight.rules.b2_encoder",
                            "{symbology} cannot take a value of this length: {reason}", values));
    // Every other refusal is reported as a value that cannot be encoded, with the encoder's reason
    // in the message.
    default:
        return finding(BarcodeRule::B1, text("preflight.rules.b1_encoder",
                                             "{symbology} cannot encode this value: {reason}", values));
    }
}

double roundedUp(double mm)
{
    // Rounds up to a tenth so that the advised box is not too small: 18.01 becomes 18.1, where
    // rounding to the nearest tenth would give 18.0.
    return std::ceil(mm * 10) / 10;
}

} // namespace

std::vector<BarcodeFinding> checkBarcodeValue(const SymbolRequest& request, QSizeF symbolBoxMm)
{
    const std::string& id = request.bcid;
    const DigitRule* digits = digitRuleFor(id);
    // The first problem found here ends the check, and the encoder's verdict on the full value is
    // not asked for.
    if (auto found = digits ? digitFinding(id, *digits, request) : characterFinding(id, request.text))
        return {std::move(*found)};
    const SymbolVerdict verdict = symbolVerdict(request);
    if (!verdict.ok())
        return {refusalFinding(request, verdict)};

    std::vector<BarcodeFinding> findings;
    // The length is already known to be an accepted one, so differing from `withCheck` means the
    // check digit was left out: 12 digits for ean13, 6 or 7 for upce. The digits are split again
    // so that a prefix, spaces or an add-on do not count.
    if (digits && int(splitDigits(*digits, request.text).digits.size()) != digits->withCheck)
        findings.push_back(finding(BarcodeRule::B4,
                                   text("preflight.rules.b4", "No check digit given: the encoder adds it")));
    const QSizeF modules = verdict.modules;
    // An empty box means that no print size was given, so the width check is skipped. The test
    // also keeps the division below from dividing by zero modules.
    if (!symbolBoxMm.isEmpty() && !modules.isEmpty()) {
        // The tighter direction sets the scale: 95 x 50 modules in a 40 x 10 mm box allow 0.42 mm
        // across but 0.2 mm down, so the module is 0.2 mm.
        const double moduleMm =
            std::min(symbolBoxMm.width() / modules.width(), symbolBoxMm.height() / modules.height());
        if (moduleMm < kNarrowestModuleMm)
            findings.push_back(finding(
                BarcodeRule::B6,
                text("preflight.rules.b6",
                     "Modules {module} mm wide, narrower than 0.19 mm: scanners may not read it. It needs a "
                     "box "
                     "of at least {width} × {height} mm",
                     {{QStringLiteral("module"), std::round(moduleMm * 100) / 100},
                      {QStringLiteral("width"), roundedUp(modules.width() * kNarrowestModuleMm)},
                      {QStringLiteral("height"), roundedUp(modules.height() * kNarrowestModuleMm)}})));
    }
    return findings;
}

MessageText barcodeRefusalText(const SymbolRequest& request)
{
    // No box is passed, so module width plays no part here. Notes that are not failures are
    // skipped, and the message can be moved out because the list is discarded on return.
    for (BarcodeFinding& found : checkBarcodeValue(request))
        if (found.failure())
            return std::move(found.message);
    // Reached when the checks above report no failure. The text then quotes whatever message the
    // encoder gives for the request, under the requested symbology's label.
    return text("preflight.rules.b1_encoder", "{symbology} cannot encode this value: {reason}",
                {{QStringLiteral("symbology"), label(request.bcid)},
                 {QStringLiteral("reason"), encoderReason(symbolVerdict(request).message)}});
}

} // namespace tagsmith
