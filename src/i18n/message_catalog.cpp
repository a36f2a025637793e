/*
 * Finds interface texts by dotted key path in JSON catalogs read from Qt resources, with English
 * texts compiled in as the last resort. loadCatalog parses and checks one document, cachedCatalog
 * keeps the outcome, and translationsFor and the locale overload of lookupText choose between the
 * asked language and English on top of it. Both lookupText overloads end in lookupInCatalog, which
 * also reports paths to the observer; the tour and guide builders read through findPath and
 * textAt, so their reads go unreported. The cache and the observer are shared between threads,
 * each behind its own mutex.
 */
#include "i18n/message_catalog.h"

#include "i18n/locales.h"

#include <QFile>
#include <QHash>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

namespace tagsmith {

namespace {

const Json& emptyObject()
{
    static const Json empty = Json::object();
    return empty;
}

// Catalog documents are parsed once per run and kept; the program shows one language at a
// time but the views may ask for another one's texts (language menu, tests).
const Result<Json>& cachedCatalog(const QString& code)
{
    static std::mutex mutex;
    // Failures are kept too, so a catalog that did not load stays an error for the run. Entries
    // are never removed and sit behind a shared_ptr, so a returned reference stays valid when the
    // hash grows.
    static QHash<QString, std::shared_ptr<const Result<Json>>> cache;
    const std::lock_guard lock(mutex);
    auto& entry = cache[code];
    if (!entry)
        entry = std::make_shared<const Result<Json>>(loadCatalog(code));
    return *entry;
}

// Walks one object level per dotted part: "tour.steps" enters "tour", then "steps". An empty path
// gives the root itself, and a part that is missing or lies below a non-object gives null.
const Json* findPath(const Json& root, std::string_view keyPath)
{
    const Json* node = &root;
    while (!keyPath.empty()) {
        const auto dot = keyPath.find('.');
        const std::string_view family = keyPath.substr(0, dot);
        keyPath = dot == std::string_view::npos ? std::string_view{} : keyPath.substr(dot + 1);
        if (!node->is_object())
            return nullptr;
        const auto it = node->find(family);
        if (it == node->end())
            return nullptr;
        node = &*it;
    }
    return node;
}

// The dot must follow the family, so "tour.steps" matches "tour" but "tours.title" and a bare
// "tour" do not.
bool startsWithFamily(std::string_view keyPath, std::string_view family)
{
    return keyPath.size() > family.size() && keyPath.substr(0, family.size()) == family &&
           keyPath[family.size()] == '.';
}

// Lets lookups skip the mutex while nobody observes. Relaxed order is enough because the observer
// itself is only touched under the mutex.
std::atomic_bool observed{false};
std::mutex observerMutex;
LookupObserver& lookupObserver()
{
    static LookupObserver observer;
    return observer;
}

QString lookupInCatalog(const Json& catalog, std::string_view keyPath, QStringView builtIn)
{
    const bool fromTop = startsWithFamily(keyPath, "editor") || startsWithFamily(keyPath, "tour") ||
                         startsWithFamily(keyPath, "howto");
    if (observed.load(std::memory_order_relaxed)) {
        const std::lock_guard lock(observerMutex);
        // Checked again because the observer may have been cleared between the flag test and the
        // lock. It runs with the mutex held, so it must not look up texts or set an observer
        // itself.
        if (lookupObserver())
            lookupObserver()(fromTop ? std::string(keyPath) : "editor." + std::string(keyPath));
    }
    const Json* root = &catalog;
    if (!fromTop) {
        const auto it = catalog.find("editor");
        root = it != catalog.end() ? &*it : &emptyObject();
    }
    const Json* node = findPath(*root, keyPath);
    if (node && node->is_string() && !node->get_ref<const std::string&>().empty())
        return QString::fromStdString(node->get<std::string>());
    return builtIn.toString();
}

QString textAt(const Json& node, std::string_view key, QStringView builtIn)
{
    // A non-object node yields its own end iterator, which the next test turns into the built-in
    // text.
    const auto it = node.is_object() ? node.find(key) : node.end();
    if (it != node.end() && it->is_string() && !it->get_ref<const std::string&>().empty())
        return QString::fromStdString(it->get<std::string>());
    return builtIn.toString();
}

struct BuiltInStep {
    const char16_t* title;
    const char16_t* text;
};

constexpr std::array<BuiltInStep, 5> kTourSteps = {{
    {u"Templates", u"Switch templates here anytime."},
    {u"Data Manager", u"Import or edit your product data here."},
    {u"Layout Preview", u"Open the print layout preview and adjust sheet settings."},
    {u"Design Tools", u"Drag and drop elements, change fonts, and configure settings."},
    {u"Print PDF", u"Generate a high-quality PDF for printing."},
}};

constexpr std::array<BuiltInStep, 4> kGuideSteps = {{
    {u"Choose a template", u"Pick a design in the Templates tab or start from a blank label."},
    {u"Bring in your data", u"Open the Data Manager and import a CSV or Excel file, or paste your rows."},
    {u"Place your columns",
     u"Click a column under Add to canvas to print each row's value on its own label."},
    {u"Preview and export", u"Check the sheet preview, then export the PDF and print it at 100% scale."},
}};

template <std::size_t N>
std::vector<TourStep> localizedSteps(const Json* list, const std::array<BuiltInStep, N>& builtIn)
{
    std::vector<TourStep> steps;
    steps.reserve(N);
    // The built-in list sets the count: three catalog entries against five built-in steps give
    // three translated stops and two English ones, and surplus entries are ignored.
    for (std::size_t i = 0; i < N; ++i) {
        const Json& entry = list && list->is_array() && i < list->size() ? (*list)[i] : emptyObject();
        steps.push_back({textAt(entry, "title", builtIn[i].title), textAt(entry, "text", builtIn[i].text)});
    }
    return steps;
}

} // namespace

void setLookupObserver(LookupObserver observer)
{
    const std::lock_guard lock(observerMutex);
    // Read before the move below, which may leave the parameter empty.
    observed = bool(observer);
    lookupObserver() = std::move(observer);
}

const Json& Translations::editor() const
{
    const auto it = catalog.find("editor");
    return it != catalog.end() && it->is_object() ? *it : emptyObject();
}

Result<Json> loadCatalog(const QString& code)
{
    if (!isSupportedLocale(code))
        return Error{QStringLiteral("No catalog for the language \"%1\".").arg(code), {}};
    QFile file(QStringLiteral(":/i18n/%1.json").arg(code));
    if (!file.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("The catalog of \"%1\" is missing.").arg(code), {}};
    // With exceptions off, malformed JSON gives a discarded value, which fails the is_object test
    // below.
    Json document = Json::parse(file.readAll().toStdString(), nullptr, /*allow_exceptions=*/false);
    if (!document.is_object() || !document.contains("editor") || !document["editor"].is_object())
        return Error{QStringLiteral("The catalog of \"%1\" cannot be read.").arg(code), {}};
    return document;
}

Result<Translations> translationsFor(const QString& code)
{
    // The result carries the code of the catalog found, not the one asked for, so a fallback to
    // English is visible in its locale.
    for (const QString& candidate : {code, QString::fromLatin1(kDefaultLocale)}) {
        const Result<Json>& catalog = cachedCatalog(candidate);
        if (catalog.ok())
            return Translations{candidate, catalog.value()};
    }
    return Error{QStringLiteral("Missing tagwright translations."), {}};
}

QString lookupText(const Translations& translations, std::string_view keyPath, QStringView builtIn)
{
    return lookupInCatalog(translations.catalog, keyPath, builtIn);
}

QString lookupText(const QString& locale, std::string_view keyPath, QStringView builtIn)
{
    // Same catalog choice as translationsFor: the locale's own, else the English one.
    for (const QString& candidate : {locale, QString::fromLatin1(kDefaultLocale)}) {
        if (const Result<Json>& catalog = cachedCatalog(candidate); catalog.ok())
            return lookupInCatalog(catalog.value(), keyPath, builtIn);
    }
    return builtIn.toString();
}

std::vector<TourStep> tourSteps(const Translations& translations)
{
    return localizedSteps(findPath(translations.catalog, "tour.steps"), kTourSteps);
}

GuideTexts guideTexts(const Translations& translations)
{
    const Json* howto = findPath(translations.catalog, "howto");
    // Without a howto tree the empty object makes every text, steps included, fall back to
    // English.
    const Json& guide = howto ? *howto : emptyObject();
    return GuideTexts{
        textAt(guide, "title", u"Quick Start Guide"),
        textAt(guide, "intro", u"Follow this guide to master the editor."),
        textAt(guide, "start_tour", u"Start Tour"),
        textAt(guide, "tutorials_title", u"Detailed Tutorials"),
        textAt(guide, "tutorials_desc", u"Learn advanced design techniques & tips"),
        localizedSteps(findPath(guide, "steps"), kGuideSteps),
    };
}

} // namespace tagsmith
