#pragma once

#include <QString>

namespace tagsmith {

// The addresses the help menu and the guide open, from the maker's links.
inline constexpr char kSupportMailSubject[] = "Tagoria Desktop Support";
inline constexpr char kFeedbackMailSubject[] = "Tagoria Desktop Feedback";

// A new message to the support address with this subject ("mailto:...?subject=...").
QString supportMailAddress(const QString& subject);
QString websiteAddress();
// The site's host name, shown as the help menu's caption ("tagsmith.app").
QString websiteDomain();
// The tutorials page on the maker's site.
QString tutorialsAddress();

} // namespace tagsmith
