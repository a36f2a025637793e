/*
 * Parses the options of the headless commands and words their usage problems. The constructor
 * registers a command's options and adds help; parse then runs Qt's parser and adds checks of its
 * own for swallowed values and surplus arguments. The accessors read the same parser, so parse has
 * to come first. parseListingOptions wraps this sequence for commands that know only --json and
 * --help.
 */
#include "app/command_line.h"

#include <cstdio>

namespace tagsmith::app {

namespace {

// The option an argument names, as the parser knows it: "--copies=3" → "copies", "-o" → "o".
QString optionName(const QString& argument)
{
    QString name = argument.section('=', 0, 0);
    while (name.startsWith('-'))
        name.remove(0, 1);
    return name;
}

} // namespace

CommandLine::CommandLine(const QList<QCommandLineOption>& options, int positional)
    : m_options(options), m_positional(positional)
{
    // A single-dash word names one option ("-o", "-help"), never a bundle of letters.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Kept in m_options as well as in the parser, because parse goes through the list again to
    // check the values.
    m_options.append(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
    m_parser.addOptions(m_options);
}

QCommandLineOption CommandLine::valued(const char* name, const char* valueName)
{
    // The value name is what makes the option take a value; parse also relies on it to tell valued
    // options from plain switches.
    return QCommandLineOption(QString::fromLatin1(name), QString(), QString::fromLatin1(valueName));
}

QCommandLineOption CommandLine::output()
{
    return QCommandLineOption(QStringList{QStringLiteral("o"), QStringLiteral("output")}, QString(),
                              QStringLiteral("FILE"));
}

std::optional<QString> CommandLine::parse(const QStringList& args)
{
    // The parser takes the first argument for the program's name.
    if (!m_parser.parse(QStringList{QStringLiteral("tagsmith")} + args)) {
        const QStringList unknown = m_parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            // The parser reports the bare name, so the arguments are searched for the spelling the
            // user typed: "--bogus=1" is reported as '--bogus'.
            for (const QString& argument : args) {
                if (argument.startsWith('-') && optionName(argument) == unknown.front())
                    return QStringLiteral("unknown option '%1'").arg(argument.section('=', 0, 0));
            }
            return QStringLiteral("unknown option '%1'").arg(unknown.front());
        }
        QString problem = m_parser.errorText();
        // Fits the parser's sentence into the commands' own message: the full stop goes and the
        // first letter becomes lower case. The empty test guards the index.
        if (problem.endsWith('.'))
            problem.chop(1);
        if (!problem.isEmpty())
            problem[0] = problem[0].toLower();
        return problem;
    }
    // With help asked for, missing values and surplus arguments no longer matter.
    if (helpWanted())
        return std::nullopt;
    // "--copies -o out.pdf" forgot the number: the parser would take "-o" as the value.
    QStringList known;
    // All names are gathered first, since a value may name an option that comes later in the list.
    for (const QCommandLineOption& option : m_options)
        known += option.names();
    for (const QCommandLineOption& option : m_options) {
        if (option.valueName().isEmpty())
            continue;
        const QString& name = option.names().constLast();
        const QString given = m_parser.value(name);
        // Anything starting with "--" counts as an option, a single dash only before a known name.
        // So "-o" is refused, while "-5" and a lone "-" pass as values.
        const bool namesAnOption =
            given.startsWith(QLatin1String("--")) || (given.startsWith('-') && known.contains(given.mid(1)));
        if (m_parser.isSet(name) && namesAnOption)
            return QStringLiteral("%1%2 needs a value").arg(name.size() == 1 ? "-" : "--", name);
    }
    // The index m_positional is the first argument too many: with 0 allowed, that is extra[0].
    if (const QStringList extra = m_parser.positionalArguments(); extra.size() > m_positional)
        return QStringLiteral("unexpected argument '%1'").arg(extra[m_positional]);
    return std::nullopt;
}

std::optional<int> parseListingOptions(const QStringList& args, const char* command, const char* usage,
                                       bool& json)
{
    CommandLine line({QCommandLineOption(QStringLiteral("json"))});
    if (const auto problem = line.parse(args)) {
        std::fprintf(stderr, "tagsmith %s: %s\n\n%s", command, qPrintable(*problem), usage);
        return 2;
    }
    if (line.helpWanted()) {
        std::fputs(usage, stdout);
        return 0;
    }
    // Written only when the command should go on; after help or a problem the caller's value is
    // untouched.
    json = line.isSet(QStringLiteral("json"));
    return std::nullopt;
}

} // namespace tagsmith::app
