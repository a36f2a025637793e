// Writes the manual page from the program's own --help texts, so the page names every command
// and option the program knows without anyone keeping a second copy:
//   make_manpage TAGSMITH TEMPLATE.1 OUT.1
// It runs "TAGSMITH --help", reads its "Usage:" lines, its paragraphs and its "Heading:"
// sections, then "TAGSMITH COMMAND --help" for each entry under "Commands:". The template is
// the page's fixed part (name, files, examples) with the lines %SYNOPSIS%, %DESCRIPTION% and
// %SECTIONS% where the generated parts go. A command whose help fails or is empty stops the
// build, so a new command cannot go undocumented.

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// One block of a help text: the usage lines, a paragraph, or an indented list of items
// ("  --data FILE   rows to print", "  export   write a PDF"), possibly under a heading.
struct Block {
    enum class Kind { Usage, Paragraph, Items } kind = Kind::Paragraph;
    QString heading;   // "Commands" for "Commands:" (items only)
    QStringList lines; // usage lines, or the paragraph's lines
    QList<std::pair<QString, QString>> items;
};

bool isItemStart(const QString& line)
{
    return line.startsWith(QLatin1String("  ")) && line.size() > 2 && line[2] != ' ';
}

// An item's term ends at the first run of two spaces; the text after it, and the lines below
// it that are indented further, describe it.
std::pair<QString, QString> splitItem(const QString& line)
{
    const QString body = line.mid(2);
    const qsizetype gap = body.indexOf(QLatin1String("  "));
    if (gap < 0)
        return {body.trimmed(), QString()};
    return {body.left(gap).trimmed(), body.mid(gap).trimmed()};
}

QList<Block> parseHelp(const QString& text)
{
    QList<Block> blocks;
    const QStringList lines = text.split('\n');
    qsizetype i = 0;
    while (i < lines.size()) {
        const QString& line = lines[i];
        if (line.trimmed().isEmpty()) {
            ++i;
            continue;
        }
        Block block;
        if (line.startsWith(QLatin1String("Usage:"))) {
            block.kind = Block::Kind::Usage;
            // Continuation lines line up under the text after "Usage: "; they keep that alignment.
            const qsizetype indent = line.indexOf(QLatin1String("tagsmith"));
            block.lines << line.mid(indent);
            for (++i; i < lines.size() && lines[i].startsWith(' ') && !lines[i].trimmed().isEmpty(); ++i)
                block.lines << (lines[i].left(indent).trimmed().isEmpty() ? lines[i].mid(indent)
                                                                          : lines[i].trimmed());
            blocks << block;
            continue;
        }
        if (!line.startsWith(' ') && line.endsWith(':') && i + 1 < lines.size() &&
            isItemStart(lines[i + 1])) {
            block.heading = line.chopped(1).trimmed();
            ++i;
        }
        if (isItemStart(lines[i]) || !block.heading.isEmpty()) {
            block.kind = Block::Kind::Items;
            while (i < lines.size() && isItemStart(lines[i])) {
                auto item = splitItem(lines[i]);
                for (++i; i < lines.size() && lines[i].startsWith(QLatin1String("   ")) &&
                          !lines[i].trimmed().isEmpty();
                     ++i)
                    item.second += (item.second.isEmpty() ? "" : " ") + lines[i].trimmed();
                block.items << item;
            }
            blocks << block;
            continue;
        }
        for (; i < lines.size() && !lines[i].trimmed().isEmpty() && !isItemStart(lines[i]); ++i)
            block.lines << lines[i].trimmed();
        blocks << block;
    }
    return blocks;
}

// Text for roff: backslashes escaped, a leading dot or quote kept from being read as a request,
// and the dashes of options ("--data", "-o") written as minus signs, so that what the reader
// copies from the page is what the program takes.
QString roffText(const QString& plain)
{
    QString text = plain;
    text.replace('\\', QLatin1String("\\e"));
    static const QRegularExpression option(QStringLiteral("(?<![^\\s\\[(|'\"=,])-[-\\w]*"));
    QString out;
    qsizetype done = 0;
    for (auto match = option.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch next = match.next();
        out += text.mid(done, next.capturedStart() - done);
        out += next.captured().replace('-', QLatin1String("\\-"));
        done = next.capturedEnd();
    }
    out += text.mid(done);
    if (out.startsWith('.') || out.startsWith('\''))
        out.prepend(QLatin1String("\\&"));
    return out;
}

// "-o, --output FILE" → bold option names, italic value names.
QString roffTerm(const QString& term)
{
    QStringList words;
    for (const QString& word : term.split(' ', Qt::SkipEmptyParts)) {
        const bool comma = word.endsWith(',');
        const QString bare = comma ? word.chopped(1) : word;
        QString styled = bare.startsWith('-') ? QStringLiteral("\\fB%1\\fR").arg(roffText(bare))
                                              : QStringLiteral("\\fI%1\\fR").arg(roffText(bare));
        words << styled + (comma ? "," : "");
    }
    return words.join(' ');
}

QString roffBlocks(const QList<Block>& blocks)
{
    QString out;
    for (const Block& block : blocks) {
        switch (block.kind) {
        case Block::Kind::Usage:
            break;
        case Block::Kind::Paragraph:
            out += QLatin1String(".PP\n") + roffText(block.lines.join(' ')) + '\n';
            break;
        case Block::Kind::Items:
            if (!block.heading.isEmpty())
                out += QStringLiteral(".PP\n\\fB%1:\\fR\n").arg(roffText(block.heading));
            for (const auto& [term, text] : block.items) {
                if (text.isEmpty())
                    out += QStringLiteral(".TP\n%1\n").arg(roffTerm(term));
                else
                    out += QStringLiteral(".TP\n%1\n%2\n").arg(roffTerm(term), roffText(text));
            }
            break;
        }
    }
    return out;
}

QString roffUsage(const QList<Block>& blocks)
{
    QString out;
    for (const Block& block : blocks) {
        if (block.kind != Block::Kind::Usage)
            continue;
        for (const QString& line : block.lines) {
            QString text = roffText(line);
            if (text.startsWith(QLatin1String("tagsmith")))
                text = QLatin1String("\\fBtagsmith\\fR") + text.mid(8);
            out += text + '\n';
        }
    }
    return out;
}

std::optional<QString> helpOf(const QString& program, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments + QStringList{QStringLiteral("--help")});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        std::fprintf(stderr, "make_manpage: '%s %s --help' failed: %s\n", qPrintable(program),
                     qPrintable(arguments.join(' ')),
                     qPrintable(QString::fromLocal8Bit(process.readAllStandardError())));
        return std::nullopt;
    }
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    if (text.trimmed().isEmpty()) {
        std::fprintf(stderr, "make_manpage: '%s %s --help' printed nothing\n", qPrintable(program),
                     qPrintable(arguments.join(' ')));
        return std::nullopt;
    }
    return text;
}

std::optional<QString> readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_manpage: cannot read %s\n", qPrintable(path));
        return std::nullopt;
    }
    return QString::fromUtf8(file.readAll());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_manpage TAGSMITH TEMPLATE.1 OUT.1\n");
        return 2;
    }
    const QString program = QString::fromLocal8Bit(argv[1]);
    const auto page = readFile(QString::fromLocal8Bit(argv[2]));
    const auto overview = helpOf(program, {});
    if (!page || !overview)
        return 1;

    // The overview's first line is the program's title, already the page's NAME.
    QList<Block> blocks = parseHelp(overview->section('\n', 1));
    QString synopsis = roffUsage(blocks);
    QString description;
    QString sections;
    for (const Block& block : blocks) {
        if (block.kind == Block::Kind::Items && block.heading == QLatin1String("Commands")) {
            sections += QLatin1String(".SH COMMANDS\n");
            for (const auto& [name, summary] : block.items) {
                const auto help = helpOf(program, {name});
                if (!help)
                    return 1;
                const QList<Block> commandBlocks = parseHelp(*help);
                synopsis += roffUsage(commandBlocks);
                // The overview's one-line summary stands in for a help that says nothing of its own.
                const bool described =
                    std::any_of(commandBlocks.begin(), commandBlocks.end(),
                                [](const Block& b) { return b.kind == Block::Kind::Paragraph; });
                const QString lead =
                    described ? QString() : QStringLiteral(".PP\n%1\n").arg(roffText(summary));
                sections +=
                    QStringLiteral(".SS %1\n%2.PP\nUsage:\n.RS 4\n.nf\n%3.fi\n.RE\n%4")
                        .arg(roffText(name), lead, roffUsage(commandBlocks), roffBlocks(commandBlocks));
            }
        } else if (block.kind == Block::Kind::Items && !block.heading.isEmpty()) {
            Block items = block;
            items.heading.clear();
            sections +=
                QStringLiteral(".SH %1\n%2").arg(roffText(block.heading.toUpper()), roffBlocks({items}));
        } else {
            description += roffBlocks({block});
        }
    }
    if (!sections.contains(QLatin1String(".SH COMMANDS"))) {
        std::fprintf(stderr, "make_manpage: '%s --help' lists no \"Commands:\"\n", qPrintable(program));
        return 1;
    }

    QString text = *page;
    text.replace(QLatin1String("%SYNOPSIS%\n"), QLatin1String(".nf\n") + synopsis + QLatin1String(".fi\n"));
    text.replace(QLatin1String("%DESCRIPTION%\n"), description);
    text.replace(QLatin1String("%SECTIONS%\n"), sections);
    QSaveFile out(QString::fromLocal8Bit(argv[3]));
    const QByteArray bytes = text.toUtf8();
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        std::fprintf(stderr, "make_manpage: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
