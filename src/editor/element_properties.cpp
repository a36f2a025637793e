/*
 * Maps between stored element properties and what the property panels show or accept. The colour,
 * font and display type lists are function-local statics, built on the first call and handed out
 * by reference, so a caller may hold on to an entry. The functions that read typed text report no
 * error of their own: input that is not a usable number turns into a default or an empty optional.
 */
#include "editor/element_properties.h"

#include "core/maker_links.h"
#include "render/barcode_formats.h"
#include "render/shapes.h"

#include <algorithm>
#include <cmath>

namespace tagsmith {

const std::vector<std::string>& colorPalette()
{
    static const std::vector<std::string> palette = {"#000000", "#333333", "#ffffff", "#b8860b", "#7b4b94",
                                                     "#34495e", "#6d4c51", "#b03a2e", "#22512e", "#c06c84",
                                                     "#d67d3e", "#6e4228", "#b35a38", "#6b8e23", "#4a5d23"};
    return palette;
}

const std::vector<FontChoice>& fontChoices()
{
    // The lambda fills the list once, on the first call. Times New Roman has to stay the first
    // entry, because fontChoiceFor falls back to front().
    static const std::vector<FontChoice> choices = [] {
        std::vector<FontChoice> list = {{"Times New Roman", "Times New Roman", true},
                                        {"Arial", "Arial", false},
                                        {"Georgia", "Georgia", false},
                                        {"Verdana", "Verdana", false},
                                        {"Courier New", "Courier New", false}};
        const auto add = [&list](const char* name, const char* generic) {
            // The quoted name and its generic family form one list, so Pacifico is stored as
            // "Pacifico", cursive. fontChoiceFor relies on the name standing before the first
            // comma.
            list.push_back({name, std::string("\"") + name + "\", " + generic, true});
        };
        for (const char* serif : {"Lora", "Libre Baskerville", "Cormorant Garamond", "Cinzel", "Forum"})
            add(serif, "serif");
        for (const char* cursive :
             {"Amatic SC", "Atma", "Pacifico", "Great Vibes", "Kalam", "Patrick Hand", "Indie Flower",
              "Satisfy", "Sacramento", "Clicker Script", "Shadows Into Light Two"})
            add(cursive, "cursive");
        return list;
    }();
    return choices;
}

const FontChoice& fontChoiceFor(const std::optional<std::string>& fontFamily)
{
    if (fontFamily) {
        // With no comma, find gives npos and substr keeps the whole string. A stored "Lora", serif
        // is cut to "Lora", then loses its quotes and matches the entry Lora.
        std::string first = fontFamily->substr(0, fontFamily->find(','));
        first.erase(std::remove_if(first.begin(), first.end(), [](char c) { return c == '"' || c == '\''; }),
                    first.end());
        const auto begin = first.find_first_not_of(' ');
        const auto end = first.find_last_not_of(' ');
        // A family made of nothing but spaces or quotes becomes empty here and matches no entry.
        // The comparison below is case-sensitive, so "arial" ends at the fallback.
        first = begin == std::string::npos ? std::string() : first.substr(begin, end - begin + 1);
        for (const FontChoice& choice : fontChoices())
            if (choice.name == first)
                return choice;
    }
    return fontChoices().front();
}

const std::vector<std::string>& displayTypes()
{
    static const std::vector<std::string> types = {"text", "barcode", "qrcode", "image"};
    return types;
}

std::string defaultStaticText(const std::string& type)
{
    if (type == "qrcode")
        return makerLinks().site.toStdString();
    if (type == "barcode")
        return kDefaultBarcodeValue;
    return "Text";
}

int percentShown(double fraction)
{
    return int(std::lround(fraction * 100));
}

double opacityEntered(const QString& text)
{
    bool ok = false;
    double value = text.trimmed().toDouble(&ok);
    // Zero has to be replaced before the clamp, which would otherwise raise it to 10. So "0" and
    // "abc" give 1.0, "5" gives 0.1 and "250" gives 1.0.
    if (!ok || !std::isfinite(value) || value == 0)
        value = 100;
    return std::clamp(value, 10.0, 100.0) / 100.0;
}

std::optional<double> labelLengthEntered(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string elementCaption(const TemplateElement& element, const std::string& imageText)
{
    // An empty column name counts as no binding and falls through to the captions below.
    if (const auto field = element.field(); field && !field->empty())
        return *field;
    if (element.type() == "shape")
        return shapeLabelOf(element.shapeKind());
    if (element.type() == "image")
        return imageText;
    const std::string text = element.staticText();
    return text.empty() ? element.type() : text;
}

} // namespace tagsmith
