/*
 * Checks how exported bytes reach the disk and how host commands describe a path. The save test
 * replaces the saveFile hook of host::dialogs() with a lambda that records each request and
 * returns a prepared answer, so no real dialog opens. A write is refused until the dialog has
 * returned its path, so the order of the calls matters. The command test looks only at returned
 * strings, argument lists and refusals.
 */
#include "ui/ui_fixture.h"

#include "host/file_saving.h"
#include "host/host_commands.h"

#include <QDir>
#include <QFile>

namespace tagsmith::ui::testing {
namespace {

QByteArray readAll(const QString& path)
{
    // A file that cannot be opened gives the same empty array as an empty file, so the checks
    // compare with real content.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(FileSaving, OneFilterByExtension)
{
    EXPECT_EQ(host::saveFilterForName("Tagwright_address-standard_2026-12-15.pdf"), "PDF (*.pdf)");
    EXPECT_EQ(host::saveFilterForName("labels.ZIP"), "ZIP (*.zip)");
    EXPECT_EQ(host::saveFilterForName("README"), "README (*.readme)");
}

TEST(FileSaving, WritesOnlyWhereTheUserChoseAndNeverAPartialFile)
{
    QTemporaryDir dir;
    const QString chosen = dir.filePath("my labels.pdf");
    const QString other = dir.filePath("elsewhere.pdf");
    std::vector<host::SaveFileRequest> asked;
    // The lambda holds this by reference, so changing it changes the next dialog result: a path
    // means chosen, an empty optional means cancelled.
    std::optional<QString> answer = chosen;
    host::dialogs().saveFile = [&](QWidget*, const host::SaveFileRequest& request) {
        asked.push_back(request);
        return answer;
    };

    // Not chosen in a dialog this run: refused.
    EXPECT_FALSE(host::writeFileAtomically(other, "%PDF"));
    EXPECT_FALSE(QFile::exists(other));

    const host::SavedFile saved = host::saveFileWithDialog(nullptr, "Export PDF", "labels.pdf", "%PDF-1.7 one");
    EXPECT_EQ(saved.outcome, host::SavedFile::Outcome::Saved);
    EXPECT_EQ(saved.path, chosen);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].proposedName, "labels.pdf");
    EXPECT_EQ(asked[0].filter, "PDF (*.pdf)");
    EXPECT_EQ(readAll(chosen), "%PDF-1.7 one");
    // The same path again later in the run, spelt differently.
    EXPECT_TRUE(host::writeFileAtomically(dir.path() + "/./my labels.pdf", "%PDF-1.7 two"));
    EXPECT_EQ(readAll(chosen), "%PDF-1.7 two");

    answer.reset();
    EXPECT_EQ(host::saveFileWithDialog(nullptr, "Export PDF", "labels.pdf", "x").outcome,
              host::SavedFile::Outcome::Cancelled);

    // A folder that cannot take the file: the failure is reported and nothing is left.
    answer = dir.filePath("missing/folder/labels.pdf");
    const host::SavedFile failed = host::saveFileWithDialog(nullptr, "Export PDF", "labels.pdf", "x");
    EXPECT_EQ(failed.outcome, host::SavedFile::Outcome::Failed);
    EXPECT_FALSE(failed.error.isEmpty());
    EXPECT_FALSE(QFile::exists(*answer));
    // Listing the folder also catches a leftover temporary file, which the check on the target
    // path would miss.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"my labels.pdf"});
}

TEST(HostCommands, LogLinesAndRevealArgumentsKeepThePathWhole)
{
    const QString path = "/tmp/a \"quoted\" name; rm -rf.pdf";
    // The path stays one list entry, so its quotes, spaces and semicolon are passed on without
    // escaping.
    EXPECT_EQ(host::revealArguments(path), (QStringList{"-R", path}));
    EXPECT_EQ(host::commandLogLine("reveal_in_finder", path), "[host] Revealing file in Finder: " + path);
    EXPECT_EQ(host::commandLogLine("open_file", "/x.pdf"), "[host] Opening file: /x.pdf");
    EXPECT_EQ(host::commandLogLine("open_external_url", "mailto:a@b.c"), "[host] Opening external url: mailto:a@b.c");
    EXPECT_FALSE(host::openExternalUrl("file:///etc/passwd"));
    EXPECT_FALSE(host::openExternalUrl("javascript:alert(1)"));
}

} // namespace
} // namespace tagsmith::ui::testing
