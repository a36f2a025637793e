/*
 * Checks how the interface language is read from settings, changed, stored again and used for
 * sorting. The controller tests seed a settings object first and build the controller second,
 * because building it already reads the stored code and replaces an unknown one with "en".
 * MemorySettings lets them look at the stored value and make writes fail, while the last test
 * repeats the round trip through a database file on disk.
 */
#include "i18n/locale_choice.h"
#include "i18n/locales.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace tagsmith;

namespace {

// Stands in for the device's local settings store: the same two calls, kept in memory.
struct MemorySettings {
    std::map<QString, QString> values;
    bool failWrites = false;

    std::optional<QString> value(const QString& key)
    {
        // find() is used because operator[] would insert the missing key, and a mere read would
        // then look like a stored choice.
        const auto it = values.find(key);
        return it == values.end() ? std::nullopt : std::optional<QString>(it->second);
    }
    Status setValue(const QString& key, const QString& value)
    {
        // Tested before the assignment, so a refused write leaves the earlier value in place.
        if (failWrites)
            return Error{QStringLiteral("disk full"), {}};
        values[key] = value;
        return Done{};
    }
};

} // namespace

TEST(LocaleChoice, LanguageListStartsWithEnglishThenFollowsTheCodes)
{
    const QStringList& codes = supportedLocales();
    ASSERT_EQ(codes.size(), 19);
    EXPECT_EQ(codes.front(), "en");
    // English stands first out of alphabetical order ("de" would sort before it), so the order
    // check begins at the second code.
    EXPECT_TRUE(std::is_sorted(codes.begin() + 1, codes.end()));
    EXPECT_EQ(languageName("zh-TW"), "中文 (繁體)");
    EXPECT_EQ(languageName("hi"), "हिन्दी");
    EXPECT_EQ(languageName("xx"), "xx");
    EXPECT_EQ(languageNames().size(), codes.size());
}

TEST(LocaleChoice, UnknownOrMissingStoredValueStartsInEnglishAndIsOverwritten)
{
    // "EN" is among the unknown values because codes are matched with their case.
    for (const std::optional<QString>& stored : {std::optional<QString>("xx"), std::optional<QString>(""),
                                                 std::optional<QString>("EN"), std::optional<QString>()}) {
        MemorySettings settings;
        if (stored)
            settings.values[kLocaleSettingKey] = *stored;
        // Read before the controller exists; afterwards the bad value is already overwritten and
        // this would prove nothing.
        EXPECT_EQ(readStoredLocale(settings), "en");
        std::unique_ptr<LocaleController> controller(makeLocaleController(settings));
        EXPECT_EQ(controller->locale(), "en");
        EXPECT_EQ(settings.values[kLocaleSettingKey], "en") << stored.value_or("(none)").toStdString();
    }
}

TEST(LocaleChoice, StoredLanguageIsKeptAndAChangeAppliesAtOnceAndPersists)
{
    MemorySettings settings;
    settings.values[kLocaleSettingKey] = "ja";
    std::unique_ptr<LocaleController> controller(makeLocaleController(settings));
    EXPECT_EQ(controller->locale(), "ja");
    EXPECT_EQ(controller->translations().locale, "ja");

    // The spy is attached after construction, so it counts only the changes made by setLocale.
    QSignalSpy changed(controller.get(), &LocaleController::localeChanged);
    controller->setLocale("de");
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.front().front().toString(), "de");
    EXPECT_EQ(controller->translations().locale, "de");
    EXPECT_EQ(settings.values[kLocaleSettingKey], "de");

    // Neither the language already in use nor an unknown code may emit the signal, so the count
    // stays at 1.
    controller->setLocale("de");
    controller->setLocale("klingon");
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(controller->locale(), "de");

    // A restart reads the stored choice.
    std::unique_ptr<LocaleController> restarted(makeLocaleController(settings));
    EXPECT_EQ(restarted->locale(), "de");
}

TEST(LocaleChoice, AFailedWriteStillSwitchesTheLanguage)
{
    MemorySettings settings;
    // Set before the controller is built, so the initial write of "en" fails too; that is why the
    // map is still empty at the end.
    settings.failWrites = true;
    std::unique_ptr<LocaleController> controller(makeLocaleController(settings));
    controller->setLocale("fr");
    EXPECT_EQ(controller->locale(), "fr");
    EXPECT_TRUE(settings.values.empty());
}

TEST(LocaleChoice, CollationFollowsTheChosenLanguage)
{
    const QStringList words = {"Zebra", "Äther", "Affe", "Birne", "Ørn", "Åre"};
    const auto sorted = [&](const QString& code) {
        QStringList copy = words;
        const QCollator collator = collatorFor(code);
        std::sort(copy.begin(), copy.end(), collator);
        return copy.join(u' ').toStdString();
    };
    // German files Ä and Å with A; Swedish puts Å, Ä, Ø after Z; Danish and Norwegian end on Æ/Ä, Ø, Å.
    EXPECT_EQ(sorted("de"), "Affe Åre Äther Birne Ørn Zebra");
    EXPECT_EQ(sorted("sv"), "Affe Birne Zebra Åre Äther Ørn");
    EXPECT_EQ(sorted("da"), "Affe Birne Zebra Äther Ørn Åre");
    EXPECT_EQ(sorted("no"), sorted("da"));
    // Numbers inside names sort by value.
    QStringList numbered = {"Label 10", "Label 9"};
    const QCollator english = collatorFor("en");
    // Character by character "Label 10" would come first, since '1' is below '9'; the collator
    // compares 9 with 10.
    std::sort(numbered.begin(), numbered.end(), english);
    EXPECT_EQ(numbered, (QStringList{"Label 9", "Label 10"}));
}

TEST(LocaleChoice, DeviceSettingsStoreKeepsTheChoiceAcrossRuns)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString database = folder.filePath("tagsmith.sqlite");
    {
        // The inner block destroys the controller first and the store after it, so the next read
        // comes from the file through a new LocalSettings.
        LocalSettings settings(database);
        ASSERT_TRUE(settings.setValue(kLocaleSettingKey, "xx").ok());
        std::unique_ptr<LocaleController> controller(makeLocaleController(settings));
        EXPECT_EQ(controller->locale(), "en");
        EXPECT_EQ(settings.value(kLocaleSettingKey), std::optional<QString>("en"));
        controller->setLocale("zh-TW");
    }
    LocalSettings reopened(database);
    EXPECT_EQ(readStoredLocale(reopened), "zh-TW");
    ASSERT_TRUE(storeLocale(reopened, "pl").ok());
    EXPECT_EQ(readStoredLocale(reopened), "pl");
}
