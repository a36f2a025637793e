/*
 * Keeps printer calibrations as one JSON list under a single settings key and picks the one that
 * applies to a print. Reading turns the stored text into profiles; save() and remove() read the
 * whole list, change it and write all of it back, and no copy is kept between calls. One bad entry
 * makes the whole list unreadable: lookup() then returns a warning, remove() an error, and save()
 * begins a new list.
 */
#include "editor/printer_calibrations.h"

#include "core/json.h"
#include "core/key_value_store.h"

#include <algorithm>
#include <cmath>

namespace tagsmith {

namespace {

Error unreadable(const QString& why)
{
    return Error{QStringLiteral("The stored printer calibrations cannot be read (%1); printing without "
                                "calibration.")
                     .arg(why),
                 QStringLiteral("print.calibration_unreadable")};
}

// The printer and all four numbers are required; paper and tray may be left out. None here makes
// parseCalibrationProfiles() reject the whole text.
std::optional<CalibrationProfile> profileFrom(const Json& record)
{
    if (!record.is_object())
        return std::nullopt;
    const auto printer = optText(record, "printer");
    const auto offsetX = optNumber(record, "offsetX"), offsetY = optNumber(record, "offsetY");
    const auto scaleX = optNumber(record, "scaleX"), scaleY = optNumber(record, "scaleY");
    if (!printer || printer->empty() || !offsetX || !offsetY || !scaleX || !scaleY)
        return std::nullopt;
    CalibrationProfile profile{QString::fromStdString(*printer),
                               QString::fromStdString(textOr(record, "paper")),
                               QString::fromStdString(textOr(record, "tray")),
                               {*offsetX, *offsetY, *scaleX, *scaleY}};
    // The same limits that save() applies before writing. A profile let through there but refused
    // here would make every stored calibration unreadable.
    if (!isWithinLimits(profile.calibration))
        return std::nullopt;
    return profile;
}

// Empty paper or tray is compared as a plain value here, not as "every": a profile for any tray
// and one for a named tray are two slots and exist side by side.
bool sameSlot(const CalibrationProfile& a, const CalibrationProfile& b)
{
    return a.printer == b.printer && a.paper == b.paper && a.tray == b.tray;
}

} // namespace

QString paperKeyFor(QSizeF paperMm)
{
    // Rounding to 0.01 mm gives sizes that differ only by conversion noise the same key: 215.9004
    // becomes 21590.04, then 21590, then 215.9. Stored profiles are found by this text, so another
    // rounding would no longer match them.
    const auto mm = [](double v) { return QString::fromStdString(formatNumber(std::round(v * 100) / 100)); };
    return mm(paperMm.width()) + QLatin1Char('x') + mm(paperMm.height());
}

Result<std::vector<CalibrationProfile>> parseCalibrationProfiles(const QString& text)
{
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next check
    // catches.
    const Json value = Json::parse(text.toStdString(), nullptr, false);
    if (value.is_discarded() || !value.is_array())
        return unreadable(QStringLiteral("not a list"));
    std::vector<CalibrationProfile> profiles;
    for (const Json& record : value) {
        auto profile = profileFrom(record);
        // Every entry before this one was added, so the size plus one is its position counted from
        // 1: after two good entries the message says "entry 3".
        if (!profile)
            return unreadable(QStringLiteral("entry %1").arg(profiles.size() + 1));
        profiles.push_back(std::move(*profile));
    }
    return profiles;
}

QString calibrationProfilesText(const std::vector<CalibrationProfile>& profiles)
{
    // The keys must stay the ones profileFrom() reads.
    Json list = Json::array();
    for (const auto& p : profiles)
        list.push_back(Json{{"printer", p.printer.toStdString()},
                            {"paper", p.paper.toStdString()},
                            {"tray", p.tray.toStdString()},
                            {"offsetX", numberJson(p.calibration.offsetXMm)},
                            {"offsetY", numberJson(p.calibration.offsetYMm)},
                            {"scaleX", numberJson(p.calibration.scaleX)},
                            {"scaleY", numberJson(p.calibration.scaleY)}});
    return QString::fromStdString(list.dump());
}

std::optional<CalibrationProfile> findCalibration(const std::vector<CalibrationProfile>& profiles,
                                                  const QString& printer, const QString& paper,
                                                  const QString& tray)
{
    const auto find = [&](const QString& wantedPaper,
                          const QString& wantedTray) -> std::optional<CalibrationProfile> {
        for (const auto& p : profiles) {
            if (p.printer == printer && p.paper == wantedPaper && p.tray == wantedTray)
                return p;
        }
        return std::nullopt;
    };
    // Without a tray this search would be the same as the next one.
    if (!tray.isEmpty()) {
        if (auto exact = find(paper, tray))
            return exact;
    }
    if (auto anyTray = find(paper, QString()))
        return anyTray;
    // The last resort needs both paper and tray empty. A profile with a tray but no paper is
    // therefore not found for a print that names its paper.
    return find(QString(), QString());
}

std::vector<QString> printersCalibratedFor(const std::vector<CalibrationProfile>& profiles,
                                           const QString& paper)
{
    std::vector<QString> printers;
    for (const auto& p : profiles) {
        // Asked once per profile, so a printer with several profiles can be added several times.
        // With no tray given, a profile for one named tray does not count.
        if (findCalibration(profiles, p.printer, paper, QString()))
            printers.push_back(p.printer);
    }
    std::sort(printers.begin(), printers.end());
    // Removes only neighbouring duplicates, so the sort has to come first.
    printers.erase(std::unique(printers.begin(), printers.end()), printers.end());
    return printers;
}

Result<std::vector<CalibrationProfile>> PrinterCalibrations::all() const
{
    // A missing key is an empty list, not an error; otherwise the first save() would take the
    // unreadable path.
    const auto text = m_settings.value(QString::fromLatin1(kPrinterCalibrationKey));
    if (!text)
        return std::vector<CalibrationProfile>{};
    return parseCalibrationProfiles(*text);
}

CalibrationLookup PrinterCalibrations::lookup(const QString& printer, const QString& paper,
                                              const QString& tray) const
{
    const auto profiles = all();
    if (!profiles)
        return {std::nullopt, profiles.error().message};
    const auto found = findCalibration(*profiles, printer, paper, tray);
    // No matching profile is an ordinary result and carries no warning.
    if (!found)
        return {};
    return {found->calibration, std::nullopt};
}

Status PrinterCalibrations::save(const CalibrationProfile& profile)
{
    if (profile.printer.isEmpty() || !isWithinLimits(profile.calibration))
        return Error{QStringLiteral("A calibration needs a printer and values within the limits.")};
    // If the list cannot be read, its text is copied to the second key before the main key is
    // overwritten. When that copy fails, save() returns early and the main key keeps its text.
    auto profiles = all();
    std::vector<CalibrationProfile> list;
    if (profiles) {
        list = std::move(profiles).value();
    } else if (const auto text = m_settings.value(QString::fromLatin1(kPrinterCalibrationKey))) {
        // A value that cannot be read is set aside, not lost, and the new one starts afresh.
        if (Status kept = m_settings.setValue(QString::fromLatin1(kUnreadableCalibrationKey), *text); !kept)
            return kept;
    }
    const auto same =
        std::find_if(list.begin(), list.end(), [&](const auto& p) { return sameSlot(p, profile); });
    if (same != list.end())
        *same = profile;
    else
        list.push_back(profile);
    return m_settings.setValue(QString::fromLatin1(kPrinterCalibrationKey), calibrationProfilesText(list));
}

Status PrinterCalibrations::remove(const QString& printer, const QString& paper, const QString& tray)
{
    // Unlike save(), an unreadable list ends the call here and nothing is written.
    auto profiles = all();
    if (!profiles)
        return profiles.error();
    auto& list = profiles.value();
    // The calibration is left at its defaults because sameSlot() does not look at it.
    const CalibrationProfile slot{printer, paper, tray, {}};
    // Only the exact slot goes: an empty tray removes the any-tray profile and leaves those for
    // named trays. No match is not an error.
    std::erase_if(list, [&](const auto& p) { return sameSlot(p, slot); });
    return m_settings.setValue(QString::fromLatin1(kPrinterCalibrationKey), calibrationProfilesText(list));
}

} // namespace tagsmith
