#pragma once

#include "core/document_model.h"

#include <QString>

#include <optional>
#include <variant>

namespace tagsmith::app {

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
