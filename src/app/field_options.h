#pragma once

#include "app/command_line.h"
#include "fields/field_template.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tagsmith::app {

// --now and --locale of the commands that fill field templates (export, render, eval): the
// time today() and now() give, for output that comes out the same on every run, and the
// language fmt, money and fmt_date default to.
struct FieldOptions {
    std::optional<QDateTime> now;
    QString locale = QStringLiteral("en");

    FieldJob job() const { return makeFieldJob(now.value_or(QDateTime()), locale); }
};

QCommandLineOption nowOption();
QCommandLineOption localeOption();

// The options as given, or what is wrong with one of them ("--now takes a date ... not 'x'").
std::optional<QString> readFieldOptions(const CommandLine& line, FieldOptions& options);

// The usage lines for the two options, their texts starting at `column` as the command's others do.
QString fieldOptionsUsage(int column);

} // namespace tagsmith::app
