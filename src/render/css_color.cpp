/*
 * Turns colour text from a design into a QColor, trying eight-digit hex first, then rgb() or
 * rgba(), then whatever Qt itself reads. visibleColor wraps that parse with a per-thread store of
 * recent answers and drops fully transparent colours, so an empty result means there is nothing to
 * paint.
 */
#include "render/css_color.h"

#include "core/recent_values.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>

namespace tagsmith {

std::optional<QColor> parseCssColor(const std::string& text)
{
    const QString t = QString::fromStdString(text).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Must be tried before QColor::fromString, which reads eight digits as #AARRGGBB; here
    // "#ff000080" is red with alpha 128.
    static const QRegularExpression hex8(QStringLiteral("^#([0-9a-fA-F]{6})([0-9a-fA-F]{2})$"));
    if (const auto m = hex8.match(t); m.hasMatch()) {
        QColor c(QLatin1Char('#') + m.captured(1));
        c.setAlpha(m.captured(2).toInt(nullptr, 16));
        return c;
    }
    static const QRegularExpression functional(
        QStringLiteral(R"(^rgba?\(\s*([\d.]+)\s*,\s*([\d.]+)\s*,\s*([\d.]+)\s*(?:,\s*([\d.]+%?)\s*)?\)$)"),
        QRegularExpression::CaseInsensitiveOption);
    if (const auto m = functional.match(t); m.hasMatch()) {
        const auto channel = [&](int i) { return std::clamp(int(m.captured(i).toDouble() + 0.5), 0, 255); };
        double alpha = 1;
        if (const QString a = m.captured(4); !a.isEmpty())
            alpha = a.endsWith(QLatin1Char('%')) ? a.chopped(1).toDouble() / 100 : a.toDouble();
        // Alpha is a fraction by now: "50%" becomes 0.5, then int(127.5 + 0.5) = 128.
        return QColor(channel(1), channel(2), channel(3), std::clamp(int(alpha * 255 + 0.5), 0, 255));
    }
    // "transparent" is valid here with alpha 0; only visibleColor turns it into nothing.
    const QColor c = QColor::fromString(t);
    if (!c.isValid())
        return std::nullopt;
    return c;
}

std::optional<QColor> visibleColor(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    // A design names the same few colours on every label; parsing them (regular expressions,
    // QColor's name table) was a noticeable share of drawing a sheet.
    thread_local RecentValues<std::string, std::optional<QColor>> recent;
    return recent.get(*text, [&]() -> std::optional<QColor> {
        const auto c = parseCssColor(*text);
        if (!c || c->alpha() == 0)
            return std::nullopt;
        return c;
    });
}

} // namespace tagsmith
