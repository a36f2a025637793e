#pragma once

#include <QByteArray>

#include <string>
#include <string_view>

namespace tagsmith {

// Appends `value` rounded to `decimals` places, without trailing zeros, and a space: "12.5 ".
// Label coordinates need a hundredth of a point; Qt's writer gave every number nine digits.
void appendNumber(std::string& out, double value, int decimals);

inline void appendOperator(std::string& out, std::string_view op)
{
    out += op;
    out += '\n';
}

// The places a coordinate needs so that one unit of it, `pointsPerUnit` long on the page,
// lands within 0.005 pt.
int decimalsFor(double pointsPerUnit);

// zlib's deflate at its best level: a page's content stream is a few kilobytes, written once
// and read by every viewer and printer after.
QByteArray deflated(std::string_view data);

// A name object's text for a name made of printable ASCII (a font's, after a slash).
std::string pdfNameText(std::string_view name);

} // namespace tagsmith
