#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tagsmith::app {

// The options of one headless command, read by QCommandLineParser: "--name value",
// "--name=value", "-o FILE", and --help / -h, which every command knows.
class CommandLine {
public:
    // `positional`: how many arguments that are not options the command takes (none but
    // `tagsmith eval`'s template); more are a problem.
    explicit CommandLine(const QList<QCommandLineOption>& options, int positional = 0);

    // An option that takes a value: "--name VALUE".
    static QCommandLineOption valued(const char* name, const char* valueName);
    // "-o FILE" / "--output FILE", which every writing command takes.
    static QCommandLineOption output();

    // Reads the arguments after the command's name. Returns the usage problem in the
    // commands' own words ("unknown option '--bogus'", "--copies needs a value"), or nothing
    // when they parse. Positional arguments beyond those the command takes are a problem.
    std::optional<QString> parse(const QStringList& args);

    bool helpWanted() const { return m_parser.isSet(QStringLiteral("help")); }
    bool isSet(const QString& name) const { return m_parser.isSet(name); }
    QString value(const QString& name) const { return m_parser.value(name); }
    QStringList positionalArguments() const { return m_parser.positionalArguments(); }

private:
    QCommandLineParser m_parser;
    QList<QCommandLineOption> m_options;
    int m_positional = 0;
};

// The options of the listing commands: "--json" or "--help". Returns the exit code when the
// command is done (help shown: 0, unknown option: 2), nothing when it should list.
std::optional<int> parseListingOptions(const QStringList& args, const char* command, const char* usage,
                                       bool& json);

} // namespace tagsmith::app
