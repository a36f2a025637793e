#pragma once

#include <QString>

namespace tagsmith {

// The maker's addresses: the web site (also the sample text of a new QR code), the feedback
// service's base address and the support mail address. Build settings with these defaults;
// the feedback service can be pointed elsewhere at run time (tests use 127.0.0.1).
struct MakerLinks {
    QString site = QStringLiteral("https://tagsmith.app");
    QString feedbackServiceBase = QStringLiteral("https://tagsmith.app");
    QString supportMail = QStringLiteral("support@tagsmith.app");
};

MakerLinks& makerLinks();

} // namespace tagsmith
