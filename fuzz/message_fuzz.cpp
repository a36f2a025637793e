// The message formatter: catalog texts are translators' input and may be broken in any way.
// The first byte picks the locale, the rest is the pattern.
#include "fuzz_limits.h"
#include "i18n/message_format.h"

#include <array>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tagsmith;
    if (size == 0)
        return 0;
    static const std::array<QString, 6> locales = {QStringLiteral("en"), QStringLiteral("de"),
                                                   QStringLiteral("ar"), QStringLiteral("pl"),
                                                   QStringLiteral("ja"), QStringLiteral("xx-invalid")};
    const QString& locale = locales[data[0] % locales.size()];
    const QString text = QString::fromUtf8(fuzz::bytesOf(data + 1, size - 1));
    const MessageValues values = {{QStringLiteral("count"), 3},
                                  {QStringLiteral("n"), 1.5},
                                  {QStringLiteral("name"), "Käse"},
                                  {QStringLiteral("rows"), 0},
                                  {QStringLiteral("file"), "a.csv"}};
    (void)formatMessage(text, locale, values, u"Fallback {count}");
    (void)messageArgumentNames(text);
    (void)isValidMessagePattern(text);
    (void)repairStrayTokens(text);
    return 0;
}
