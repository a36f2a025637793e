#include "render/label_fonts.h"

#include "core/recent_values.h"

#include <QDirIterator>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QResource>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <tuple>

// The fonts' resource is an object file of its own in the static render library; naming its
// initializer links it in. Q_INIT_RESOURCE works only outside a namespace.
static void initFontResource()
{
    Q_INIT_RESOURCE(label_fonts);
}

namespace tagsmith {

namespace {
Q_LOGGING_CATEGORY(lcFonts, "tagsmith.render.fonts")

std::string trimmed(std::string text)
{
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

// "\"Lora\", serif" -> "Lora"
std::string firstFamily(const std::string& value)
{
    std::string text;
    std::copy_if(value.begin(), value.end(), std::back_inserter(text),
                 [](char c) { return c != '"' && c != '\''; });
    return trimmed(text.substr(0, text.find(',')));
}
} // namespace

const std::vector<LabelFontFamily>& labelFontFamilies()
{
    static const std::vector<LabelFontFamily> families = {
        {"Times New Roman", "Liberation Serif", true, ""},
        {"Arial", "Liberation Sans", true, ""},
        {"Georgia", "Gelasio", true, ""},
        {"Verdana", "DejaVu Sans", true, ""},
        {"Courier New", "Liberation Mono", true, ""},
        {"Lora", "Lora", true, "serif"},
        {"Libre Baskerville", "Libre Baskerville", true, "serif"},
        {"Cormorant Garamond", "Cormorant Garamond", true, "serif"},
        {"Cinzel", "Cinzel", true, "serif"},
        {"Forum", "Forum", true, "serif"},
        {"Amatic SC", "Amatic SC", true, "cursive"},
        {"Atma", "Atma", true, "cursive"},
        {"Pacifico", "Pacifico", true, "cursive"},
        {"Great Vibes", "Great Vibes", true, "cursive"},
        {"Kalam", "Kalam", true, "cursive"},
        {"Patrick Hand", "Patrick Hand", true, "cursive"},
        {"Indie Flower", "Indie Flower", true, "cursive"},
        {"Satisfy", "Satisfy", true, "cursive"},
        {"Sacramento", "Sacramento", true, "cursive"},
        {"Clicker Script", "Clicker Script", true, "cursive"},
        {"Shadows Into Light Two", "Shadows Into Light Two", true, "cursive"},
        // The open families under their own names, for designs that name them directly.
        {"Liberation Serif", "Liberation Serif", false, ""},
        {"Liberation Sans", "Liberation Sans", false, ""},
        {"Liberation Mono", "Liberation Mono", false, ""},
        {"Gelasio", "Gelasio", false, ""},
        {"DejaVu Sans", "DejaVu Sans", false, ""},
        // Generic names a stored family list may begin with.
        {"serif", "Liberation Serif", false, ""},
        {"sans-serif", "Liberation Sans", false, ""},
        {"monospace", "Liberation Mono", false, ""},
        {"Helvetica", "Liberation Sans", false, ""},
        {"Times", "Liberation Serif", false, ""},
        {"Courier", "Liberation Mono", false, ""},
    };
    return families;
}

std::string resolveFontFamily(const TemplateElement& element, const std::string& overrideFamily)
{
    if (auto family = firstFamily(element.style().fontFamily().value_or("")); !family.empty())
        return family;
    if (auto family = firstFamily(overrideFamily); !family.empty())
        return family;
    return kDefaultFontFamily;
}

QString drawingFamilyFor(const std::string& family)
{
    for (const auto& f : labelFontFamilies())
        if (QString::fromStdString(f.name).compare(QString::fromStdString(family), Qt::CaseInsensitive) == 0)
            return f.drawnBy;
    return QString::fromStdString(family);
}

int registerBundledFonts()
{
    static std::once_flag once;
    static int registered = 0;
    std::call_once(once, [] {
        initFontResource();
        QDirIterator it(QStringLiteral(":/fonts"), {QStringLiteral("*.ttf"), QStringLiteral("*.otf")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The font database keeps the bytes it is given: the resource's own, not a copy.
            const QResource resource(path);
            const QByteArray data =
                resource.compressionAlgorithm() == QResource::NoCompression
                    ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size())
                    : resource.uncompressedData();
            if (QFontDatabase::addApplicationFontFromData(data) < 0)
                qCWarning(lcFonts) << "could not register the bundled font" << path;
            else
                ++registered;
        }
    });
    return registered;
}

int textUnitsForFontSize(double sizeMm)
{
    return std::max(1, int(std::lround(sizeMm * kTextUnitsPerMm)));
}

QFont labelFont(const std::string& family, double sizeMm, bool bold, bool italic)
{
    // The fonts made last on this thread, handed out again: a copy shares the font engine the
    // first one found, where a new QFont looks it up again (a sheet asks for the same few
    // fonts on every label).
    thread_local RecentValues<std::tuple<std::string, int, bool, bool>, QFont> recent;
    const int pixelSize = textUnitsForFontSize(sizeMm);
    return recent.get({family, pixelSize, bold, italic}, [&] {
        QFont font(drawingFamilyFor(family));
        font.setPixelSize(pixelSize);
        font.setWeight(bold ? QFont::Bold : QFont::Normal);
        font.setItalic(italic);
        // Layout must not depend on the device's pixel grid, or preview and print would wrap
        // differently.
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setKerning(true);
        return font;
    });
}

} // namespace tagsmith
