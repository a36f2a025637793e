#pragma once

#include "core/document_model.h"

#include <QString>

#include <optional>
#include <variant>

namespace tagsmith::app {

// The usage lines of --template and --data, as the commands that take one label give them.
inline constexpr const char* kLabelChoiceUsage =
    "  --template ID|FILE  a built-in design id (see 'tagsmith templates'), a design file (.tagsmith)\n"
    "                      or a design saved as JSON\n"
    "  --data FILE         rows to fill the label from (CSV, Excel, XML, JSON; '-' for CSV on standard "
    "input;\n"
    "                      an http(s) address); without it the design file's rows or data source,\n"
    "                      else the sample row\n";

// One label a command draws or lays out: the design, sized as on its sheet, and the row.
struct LabelChoice {
    Template design;
    ProductRow row;
};

// Why a label cannot be chosen: bad usage (exit code 2) or input that cannot be read (1).
struct LabelChoiceError {
    int exitCode = 1;
    QString message;
};

// The label `--template REF [--data FILE] [--row N]` names: a built-in design or a design
// file; the rows from --data, else the file's rows or its data source, else the sample row;
// row N counting from 1 (the first when not given).
std::variant<LabelChoice, LabelChoiceError> chooseLabel(const QString& templateRef, const QString& data,
                                                        std::optional<int> row);

} // namespace tagsmith::app
