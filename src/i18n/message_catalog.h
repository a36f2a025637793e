#pragma once

#include "core/json.h"
#include "core/result.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tagsmith {

// The texts handed to every view: the chosen language's catalog document. Its `editor`
// tree holds the interface texts; `tour` and `howto` hold the guided tour and the guide
// panel of the sidebar.
struct Translations {
    QString locale;                // code of the catalog the texts come from
    Json catalog = Json::object(); // {"editor": {...}, "tour": {...}, "howto": {...}}

    const Json& editor() const;
};

// The shipped catalog document of one locale code, or an error when there is none (or it
// does not read as a JSON object with an `editor` tree).
Result<Json> loadCatalog(const QString& code);

// The translations of a locale, or the English ones when that locale has no catalog.
// Fails with "Missing tagwright translations." when neither exists.
Result<Translations> translationsFor(const QString& code);

// The catalog text at a key path, else the built-in English text of the place of use.
// A path whose first family is `editor`, `tour` or `howto` is read from the catalog's top;
// any other path is read under `editor` ("settings.custom_size" = "editor.settings.custom_size").
// A missing family, a missing text, a non-text and an empty text all give the built-in
// text; there is deliberately no second lookup in the English catalog.
QString lookupText(const Translations& translations, std::string_view keyPath, QStringView builtIn);
// The same against the shipped catalog of a locale code (loaded once per run), or the English
// catalog when the locale has none.
QString lookupText(const QString& locale, std::string_view keyPath, QStringView builtIn);

// While set, every key path looked up is reported to `observer`, as "editor.family.key" (tests
// list the keys the window asks for, to check that every catalog has them). Reports may come
// from any thread; an empty observer stops them.
using LookupObserver = std::function<void(const std::string& keyPath)>;
void setLookupObserver(LookupObserver observer);

// One stop of the guided tour.
struct TourStep {
    QString title;
    QString text;
};
// The tour's five stops in the language of the translations (catalog `tour.steps`), each
// title and text falling back to the built-in English one.
std::vector<TourStep> tourSteps(const Translations& translations);

// Texts of the sidebar's guide panel (catalog `howto`), with built-in English fallbacks.
struct GuideTexts {
    QString title;
    QString intro;
    QString startTour;
    QString tutorialsTitle;
    QString tutorialsDescription;
    std::vector<TourStep> steps;
};
GuideTexts guideTexts(const Translations& translations);

} // namespace tagsmith
