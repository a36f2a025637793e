#pragma once

#include "core/document_model.h"
#include "render/text_layout.h"

#include <QFont>
#include <QSizeF>
#include <QString>

#include <optional>
#include <string>

namespace tagsmith {

// Sizes a fitted text tries: its own size, then down in these steps to its minimum.
inline constexpr double kFitStepPt = 0.25;
// The smallest minimum a text gets by default (points); the default is half its size.
inline constexpr double kSmallestDefaultMinFontSizePt = 4;

// How a text element fits its text to its box, from its style with the defaults applied.
struct TextFitRule {
    bool shrink = false;      // "fit": "shrink"
    double minFontSizePt = 0; // "minFontSize": max(4, half the size) unless set; never above the size
    int maxLines = 0;         // "maxLines": 0 = as many as the box holds
    bool ellipsis = false;    // "overflow": "ellipsis" ends a text that does not fit with "…"
    std::string group;        // "fitGroup": the members on one label print at their smallest size

    bool operator==(const TextFitRule&) const = default;
};

TextFitRule textFitRuleOf(const ElementStyle& style);

// Whether a text is laid out by the fitting rules (it shrinks, has a line limit or ends in
// "…"); otherwise it is wrapped at spaces and cut at its box as it always was.
bool isFittedText(const TextFitRule& rule);

// A text to fit into a box.
struct TextFitRequest {
    QString text;
    std::string family; // as a design names it
    bool bold = false;
    bool italic = false;
    double fontSizePt = 12;
    QSizeF boxMm; // the box's inner size
    VerticalAlign vertical = VerticalAlign::Middle;
    TextFitRule rule;
    // Lay the text out at this size instead of choosing one (the size of its fit group).
    std::optional<double> sizePt = std::nullopt;
};

// A fitted text: its size, its lines and where they sit in the box, and what the box does not
// show. Lines are `lineHeightMm` apart, the font's own line spacing at that size.
struct FittedText {
    TextBlockLayout block; // lines without trailing spaces; fontSizeMm is the size drawn
    double fontSizePt = 0;
    bool fits = true;      // the whole text shows, inside the box
    int hiddenLines = 0;   // lines of the text at this size that the box does not show
    double overflowMm = 0; // how far the whole text at this size would reach past the box
    bool ellipsized = false;
};

// Chooses the size and lays the text out: the largest size on the ladder {size, size - 0.25,
// ...} not below the minimum at which the whole text fits the box within the line limit;
// when none does, the minimum, the lines the box holds shown and, with "ellipsis", the last of
// them ended with "…". Measured from the font files without hinting, so the result is the
// same on every screen and printer. Worked out once per request and kept (a bounded cache
// shared by every thread).
FittedText fitText(const TextFitRequest& request);

// The size a text element asks for, or its default.
double fontSizeOf(const ElementStyle& style);

// The font a fitted text of `sizePt` is drawn with.
QFont textFont(const std::string& family, double sizePt, bool bold, bool italic);

// A fitted text is measured as far as this many characters; the rest counts as hidden. Far
// more than a label's box shows at any readable size.
inline constexpr qsizetype kFittedTextChars = 4000;

// As much of a value as a fitted text measures (and a little more, so that it knows the
// value goes on), from UTF-8: a value of megabytes is not converted whole for every label.
QString fittedTextStart(const std::string& value);

} // namespace tagsmith
