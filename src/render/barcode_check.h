#pragma once

#include "i18n/message_text.h"
#include "render/barcode_symbol.h"

#include <QSizeF>

#include <optional>
#include <string>
#include <vector>

namespace tagsmith {

// What can be wrong with the value of a barcode or QR element, before a label is printed:
//   B1 a character the symbology cannot encode, B2 a wrong length, B3 a wrong check digit,
//   B4 (only told) a check digit left out that the encoder adds, B5 GS1 data the encoder
//   refuses or builds only with a warning, B6 modules narrower than 0.19 mm at the box's size.
// B1, B2 and B3/B5 are asked in that order and the first failure is the answer; B4 and B6 are
// asked only of a value that encodes. Every answer comes from the encoder itself (zint), which
// also says the check digit a fix puts in.
enum class BarcodeRule { B1, B2, B3, B4, B5, B6 };

// How a fix corrects the value.
enum class ValueFix { CheckDigit, Pad, Upper };

struct BarcodeFinding {
    BarcodeRule rule = BarcodeRule::B1;
    MessageText message;
    std::optional<std::string> fix; // the corrected value, where one is offered
    ValueFix fixKind = ValueFix::CheckDigit;

    bool failure() const { return rule != BarcodeRule::B4 && rule != BarcodeRule::B6; }
};

// The narrowest module scanners read reliably, in millimetres.
inline constexpr double kNarrowestModuleMm = 0.19;

// The findings for a request as the label painter makes it (its `text` normalised): at most
// one failure, or a B4 and a B6 when the value encodes. `symbolBoxMm` is where the painter
// fits the symbol; empty, B6 is not asked.
std::vector<BarcodeFinding> checkBarcodeValue(const SymbolRequest& request, QSizeF symbolBoxMm = {});

// Why a request draws no symbol, in words: the failure checkBarcodeValue finds, else the
// encoder's own text.
MessageText barcodeRefusalText(const SymbolRequest& request);

} // namespace tagsmith
