#pragma once

#include <QStringList>

namespace tagsmith::app {

// Headless sub-commands. Each takes the arguments after its own name and returns the
// process exit code: 0 success, 1 bad input, 2 bad usage.
int runExport(const QStringList& args);
int runRender(const QStringList& args);
int runLayout(const QStringList& args);
int runTemplates(const QStringList& args);
int runSheets(const QStringList& args);
int runPrint(const QStringList& args);
int runPrinters(const QStringList& args);
int runCalibrationSheet(const QStringList& args);
int runEval(const QStringList& args);
// 0 clean, 1 warnings (with --fail-on warning), 2 errors, 3 bad usage or input.
int runCheck(const QStringList& args);

} // namespace tagsmith::app
