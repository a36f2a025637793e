#pragma once

#include "app/field_options.h"
#include "export/cut_lines.h"

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace tagsmith::app {

// The largest page side a PDF is written with, in millimetres: up to a metre a side; larger
// is a typo, and would ask the writer for absurd pages.
inline constexpr double kMaxPageSideMm = 1000;
inline constexpr int kMaxPictureTimeoutSeconds = 3600;

// A named paper ("Letter", "A4", "Legal") or a custom size in millimetres.
struct PaperChoice {
    QString size; // "Letter", "A4", "Legal" or "Custom"
    QSizeF mm;
};

struct Margins {
    double top = 0, right = 0, bottom = 0, left = 0;
};

// How strict the check of a run is: nothing stops it, errors stop it, warnings stop it too.
enum class CheckLevel { Off, Error, Warning };

// The options of `tagsmith export`, checked for form (numbers, names) but not yet against
// the catalogue or the file system.
struct ExportArguments {
    std::optional<QString> data; // a file, an http(s) address, or "-" for CSV on standard input
    QString templateRef = QStringLiteral("address-standard"); // a catalogue id or a design file
    std::optional<QString> sheet;
    std::optional<PaperChoice> paper;
    std::optional<std::pair<int, int>> grid; // rows, columns
    std::optional<Margins> margins;
    std::optional<std::pair<double, double>> gaps; // x, y
    bool single = false;
    std::optional<int> copies;
    // Given on the command line; otherwise the design file's, else slot 1 and corner marks.
    std::optional<int> startSlot;
    std::optional<CutLineStyle> cutLines;
    std::optional<int> pictureTimeoutSeconds; // the export's own budget when not given
    FieldOptions fields;
    QString output;
    // export: the pages moved by this printer's stored calibration (--calibration-for).
    std::optional<QString> calibrationFor;
    // print: the printer; --copies as copies of the whole run made by the printer, collated,
    // instead of copies of each row; the printer's stored calibration applied or not.
    QString printer;
    bool copiesCollate = false;
    bool calibration = true;
    // export: --check (off by default); check: --fail-on (error by default).
    CheckLevel check = CheckLevel::Off;
    // check: the report as JSON (--format json), the fixes asked for (--fix check-digit,pad,
    // upper) and the CSV file the fixed rows go to (--write-data).
    bool jsonReport = false;
    QStringList fixes;
    QString writeData;
};

// The two commands that lay out a run: `export` writes it to a PDF, `print` sends it to a
// printer. They take the same options for the sheet, the rows and the copies.
// `check` reads the same options and writes nothing but a report (and the fixed rows).
enum class RunCommand { Export, Print, Check };

struct ArgumentsProblem {
    int exitCode; // 2 bad usage, 1 a bad value
    QString message;
};

struct HelpWanted {};

std::variant<ExportArguments, ArgumentsProblem, HelpWanted>
parseExportArguments(const QStringList& args, RunCommand command = RunCommand::Export);

QString exportUsage();
QString printUsage();
QString checkUsage();

} // namespace tagsmith::app
