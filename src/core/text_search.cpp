#include "core/text_search.h"

namespace tagsmith {

QString foldedForSearch(const QString& text)
{
    // Decomposed, a letter's accents are marks of their own that can be left out.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        folded += c;
    }
    return folded.toCaseFolded();
}

QStringList searchWords(const QString& query)
{
    return foldedForSearch(query).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool containsEveryWord(const QString& folded, const QStringList& words)
{
    for (const QString& word : words)
        if (!folded.contains(word))
            return false;
    return true;
}

} // namespace tagsmith
