#pragma once

// The rules of the print check, for one label and for the run as a whole (label_checks.cpp
// runs them over every label on the thread pool).

#include "editor/label_checks.h"
#include "export/sheet_page_painter.h"

#include <QRawFont>

#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace tagsmith {

// A value of an element marked unique, on one label.
struct UniqueValue {
    int element = 0;
    std::string value;
    std::int64_t label = 0; // index in the print list
    std::int64_t row = 0;
    std::int32_t copy = 0;
    std::int64_t page = 0;
    std::int64_t slot = 0;
};

// Whether an element is marked unique: its value may appear on one label of a run only.
bool isUniqueElement(const TemplateElement& element);

class LabelChecker {
public:
    // `labels` is the print list of `request` (its rows times `copies`), alive while this is.
    LabelChecker(const CheckRequest& request, const ProductList& labels, int copies);

    // What one worker keeps between labels: the fonts it asked which characters they hold.
    struct Scratch {
        std::map<QString, QRawFont> fonts;
    };

    // The findings of the run as a whole and of the design (no row): L1, L2, L3, F2, the
    // background picture's I1.
    std::vector<CheckFinding> runFindings() const;
    // The labels that print alike with label `index` (its row's copies, when nothing on the
    // label depends on where it prints) are checked once, from the first of them; `index` is
    // checked only when it is that first one.
    void checkLabel(std::int64_t index, Scratch& scratch, std::vector<CheckFinding>& out,
                    std::vector<UniqueValue>& uniques) const;
    // B7: `again` repeats the value of `first`.
    CheckFinding duplicate(const UniqueValue& again, const UniqueValue& first) const;

private:
    struct ElementInfo {
        std::optional<std::string> column; // a plain bound column (not a template)
        bool unique = false;
    };
    std::vector<CheckFinding> elementFindings(std::int64_t index, Scratch& scratch,
                                              std::vector<std::pair<int, std::string>>& uniques) const;
    std::optional<CheckFinding> emptyBoundColumn(int element, const ProductRow& row) const;
    void textFindings(int element, const FieldScope& scope, const LabelText* text, Scratch& scratch,
                      std::vector<CheckFinding>& out) const;
    void symbolFindings(int element, const ProductRow& row, const FieldScope& scope,
                        std::vector<CheckFinding>& out,
                        std::vector<std::pair<int, std::string>>& uniques) const;
    void imageFindings(int element, const ProductRow& row, std::vector<CheckFinding>& out) const;
    std::optional<CheckFinding> pictureFinding(const QString& address, const QRectF& boxMm,
                                               const std::string& fit) const;
    CheckFinding of(CheckRule rule, int element, MessageText message) const;

    const CheckRequest& m_request;
    const ProductList& m_labels;
    int m_copies;
    // Labels checked together: a row's copies when they print alike, else one by one.
    std::int64_t m_alike = 1;
    SheetPageContent m_content;
    QSizeF m_faceMm;
    std::unordered_set<std::string> m_columns; // the data's, none when it has no rows
    std::vector<ElementInfo> m_elements;
};

} // namespace tagsmith
