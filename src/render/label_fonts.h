#pragma once

#include "core/document_model.h"

#include <QFont>
#include <QString>

#include <string>
#include <vector>

namespace tagsmith {

inline constexpr const char* kDefaultFontFamily = "Times New Roman";

// Text is laid out and drawn in hundredths of a millimetre: Qt rounds font sizes to whole
// logical units, which at one unit per millimetre made text up to a fifth too small.
inline constexpr double kTextUnitsPerMm = 100;

// A family a design may name, and the bundled family that draws it. Proprietary names are
// drawn by metric-compatible open families, so a design keeps its line breaks.
struct LabelFontFamily {
    std::string name;   // as stored in a design ("Times New Roman", "Lora")
    QString drawnBy;    // the family registered from resources/fonts ("Liberation Serif")
    bool listed = true; // offered in the designer's font list
    std::string
        genericFamily; // "serif" or "cursive" for the designer's stored family list; empty for system names
};

// The designer's font list first, in its order.
const std::vector<LabelFontFamily>& labelFontFamilies();

// The family an element draws with: its style's first family without quotes, else the
// override, else "Times New Roman".
std::string resolveFontFamily(const TemplateElement& element,
                              const std::string& overrideFamily = kDefaultFontFamily);

// The registered family that draws a design's family name (the name itself when not bundled).
QString drawingFamilyFor(const std::string& family);

// Registers every bundled font file once; later calls do nothing. Returns the number of faces
// registered by the first call.
int registerBundledFonts();

// The em size in whole text units that labelFont gives a font of `sizeMm` millimetres.
int textUnitsForFontSize(double sizeMm);

// A font of `sizeMm` millimetres (em size) for text drawn in text units (kTextUnitsPerMm).
QFont labelFont(const std::string& family, double sizeMm, bool bold = false, bool italic = false);

} // namespace tagsmith
