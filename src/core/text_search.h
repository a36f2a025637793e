#pragma once

#include <QString>
#include <QStringList>

namespace tagsmith {

// Text as a search compares it: case folded and accents taken off ("Crème" and "CREME" both
// read "creme"; "ß" reads "ss"), so a search finds what the user means, not what they typed.
QString foldedForSearch(const QString& text);

// The words of a search, folded, split at white space.
QStringList searchWords(const QString& query);

// Whether every word occurs in `folded` (text already folded).
bool containsEveryWord(const QString& folded, const QStringList& words);

} // namespace tagsmith
