#pragma once

#include <QFont>
#include <QRawFont>
#include <QString>

#include <memory>
#include <vector>

class QTextLayout;

namespace tagsmith {

// One line of a paragraph: where it starts, how many characters it takes (its trailing spaces
// included) and how wide the text it shows is (in the breaking font's units).
struct LineSpan {
    qsizetype start = 0;
    qsizetype length = 0;
    double width = 0;
};

// A paragraph (text without line breaks) shaped once with one font and then broken into lines
// of any width: at the line-break opportunities Qt's text layout finds (Unicode line breaking),
// and a word wider than a line between graphemes. Unhinted text scales with its size, so
// breaking at `width / scale` with this font is breaking at `width` with a font `scale` times
// as large: one shaping serves every size a fitted text tries.
class ParagraphBreaker {
public:
    ParagraphBreaker(const QString& text, const QFont& font);
    ~ParagraphBreaker();
    ParagraphBreaker(ParagraphBreaker&&) noexcept;
    ParagraphBreaker& operator=(ParagraphBreaker&&) noexcept;

    const QString& text() const { return m_text; }

    // The first `maxLines` lines in lines `width` wide (the rest of the paragraph is not
    // looked at). Every line takes at least one grapheme; an empty paragraph is one empty line.
    std::vector<LineSpan> lines(double width, qsizetype maxLines) const;

private:
    // Where a line may end: after `end`, showing the text up to `contentEnd` (its trailing
    // spaces hang), which reaches `contentX` from the paragraph's start; the next line would
    // start at `end`, `startX` from the paragraph's start.
    struct Opportunity {
        qsizetype end = 0;
        qsizetype contentEnd = 0;
        double contentX = 0;
        double startX = 0;
        bool mandatory = false;
    };

    double xAt(qsizetype position) const;
    double lineEndX(qsizetype position) const;
    LineSpan graphemeBreak(qsizetype start, double startX, qsizetype limit, double width) const;
    std::vector<LineSpan> linesLeftToRight(double width, qsizetype maxLines) const;
    std::vector<LineSpan> linesByQtLayout(double width, qsizetype maxLines) const;

    QString m_text;
    std::unique_ptr<QTextLayout> m_layout; // one unwrapped line; for positions inside it
    bool m_rightToLeft = false;            // holds right-to-left text: Qt's layout breaks it
    QRawFont m_rawFont;                    // the paragraph's first font, for advances alone
    std::vector<bool> m_graphemeStart;     // per position: a grapheme starts there
    std::vector<Opportunity> m_opportunities;
};

} // namespace tagsmith
