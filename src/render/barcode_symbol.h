#pragma once

#include "core/document_model.h"
#include "core/result.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

#include <optional>
#include <string>
#include <vector>

namespace tagsmith {

// What is asked of the symbol encoder for one element.
struct SymbolRequest {
    std::string bcid;                // symbology id
    std::string text;                // normalised value
    double scale = 4;                // raster pixels per module
    std::optional<double> height;    // bar height in millimetres (linear symbols)
    std::optional<bool> includetext; // human-readable text under linear symbols
    double textsize = 10;            // human-readable text size in points at a 1 pt module
    std::string textxalign = "center";
    std::string barcolor = "000000";
    std::string textcolor = "000000";
    std::optional<std::string> backgroundcolor; // six hex digits paint a background
    double paddingwidth = 0;
    double paddingheight = 0;
    std::optional<std::string> eclevel; // "L", "M", "Q" or "H" (QR family)
    double paddingleft = 0, paddingright = 0, paddingtop = 0, paddingbottom = 0; // modules
    std::string rotate = "N"; // "N", "R" (90 clockwise), "I" (180) or "L" (270)
};

struct SymbolRenderResult {
    std::string actualFormat;
    bool usedFallback = false;
};

SymbolRequest buildSymbolRequest(const TemplateElement& element, const std::string& symbologyId,
                                 const std::string& value);

// One run of human-readable text of a symbol, in module units.
struct SymbolText {
    QPointF baseline;
    double size = 0;
    int halign = 0;   // 0 centre, 1 left, 2 right
    double width = 0; // the width the encoder spreads the text over; 0 when free
    int rotation = 0; // degrees
    QString text;
};

// An encoded symbol as vector geometry in module units; (0,0)-(size) covers quiet zones and text.
struct VectorSymbol {
    QSizeF size;
    QPainterPath bars;                         // foreground, filled non-zero
    std::vector<QPainterPath> foregroundRings; // MaxiCode bullseye, filled odd-even
    std::vector<QPainterPath> backgroundDots;  // drawn in the background colour over the bars
    std::vector<SymbolText> texts;
    QColor barColor = Qt::black;
    QColor textColor = Qt::black;
    std::optional<QColor> background;
    bool spreadText = false; // EAN/UPC digits are spread over their groups
    SymbolRenderResult result;
};

// Why the encoder gave no symbol.
enum class SymbolRefusal {
    None,
    TooLong,      // a wrong length, too much data
    InvalidData,  // a character or a structure the symbology cannot take
    InvalidCheck, // a wrong check digit
    NotCompliant, // built only with a warning (GS1 data: a wrong check digit, the 13th month)
    Other,
};

// What the encoder makes of a request, without drawing it: the symbol's size in modules as
// paintSymbol scales it (quiet zones and text included), or its refusal in zint's own words.
struct SymbolVerdict {
    SymbolRefusal refusal = SymbolRefusal::None;
    std::string message; // "Error 275: Invalid check digit '2', expecting '1'"
    QSizeF modules;
    SymbolRenderResult result;
    bool ok() const { return refusal == SymbolRefusal::None; }
};
SymbolVerdict symbolVerdict(const SymbolRequest& request);

// Encodes with the GS1 fallback: a GS1 symbology given data that breaks the application
// identifier syntax is encoded as its plain symbology and reported with usedFallback.
Result<VectorSymbol> encodeSymbol(const SymbolRequest& request);

// Draws a symbol as filled paths, scaled uniformly and centred in `box` (millimetres). The
// painter's state is left as it was.
void paintSymbol(QPainter& painter, const VectorSymbol& symbol, const QRectF& box);

Result<SymbolRenderResult> renderSymbolVector(QPainter& painter, const QRectF& box,
                                              const SymbolRequest& request);

// The encoder's own raster drawing at `scale` pixels per module, sized to the symbol.
Result<QImage> renderSymbolRaster(const SymbolRequest& request, SymbolRenderResult* result = nullptr);

} // namespace tagsmith
