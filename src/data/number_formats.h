#pragma once

#include "data/import_record.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tagsmith {

// Spreadsheet number formats ("#,##0.00", "00000", "0.0%", "yyyy-mm-dd", "[$€-407] #,##0.00")
// as a spreadsheet in an English (United States) setting shows a cell with them.

// The code of a built-in format (ids 0 to 49) the way such a spreadsheet shows it; none for an
// id without one. Id 14, the short date, is m/d/yyyy.
std::optional<std::string> builtinNumberFormat(int id);

// Whether the format shows a date or a time: built-in ids 14 to 22 and 45 to 47, or a code with
// an unquoted d, m, y, h or s outside brackets and escapes.
bool isDateFormat(std::string_view code);

// A format read once and applied to every cell that has it.
class NumberFormat {
public:
    explicit NumberFormat(std::string_view code);
    ~NumberFormat();
    NumberFormat(NumberFormat&&) noexcept;
    NumberFormat& operator=(NumberFormat&&) noexcept;

    // Whether a number shows as the general format shows it (then a cell stays a bare number).
    bool isGeneral() const { return m_general; }
    bool isDate() const { return m_date; }

    // A number cell under the format: the text the spreadsheet shows with the typed value
    // beside it (a number, or a date or date-time in the workbook's date system, 1900 or 1904),
    // or the bare number where the format shows it as the general format does. Day 60 of the
    // 1900 system, the 29 February 1900 that never was, is an error cell shown as "#VALUE!".
    // Under LibreOffice's boolean format ("TRUE";"TRUE";"FALSE") a number is a boolean cell,
    // as the spreadsheet shows it: true unless it is 0.
    CellValue cell(double value, bool date1904) const;
    // A cell stored as an ISO date text (.xlsx cells of type "d"): a date however formatted.
    CellValue dateCell(const std::string& isoText) const;

private:
    struct Section;
    const Section& sectionFor(double value) const;

    std::vector<Section> m_sections;
    bool m_general = true;
    bool m_date = false;
    bool m_boolean = false;
};

} // namespace tagsmith
