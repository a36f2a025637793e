#pragma once

#include <QDateTime>
#include <QString>

#include <string>

namespace tagsmith {

// The name the export action proposes for the saved file:
// "Tagwright_" + template id ("/" → "-") + "_" + local yyyyMMdd_HHmm + ".pdf", for example
// Tagwright_avery-5160-compatible_20260314_0905.pdf. A design without an id leaves out its part.
QString exportFileName(const std::string& templateId, const QDateTime& when);

} // namespace tagsmith
