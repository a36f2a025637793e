/*
 * Lifts the workbook stream out of a legacy spreadsheet's compound file into memory, and puts such
 * a stream into a fresh compound file, both through libgsf. Each direction stacks three objects: a
 * stdio input or output on the path, the compound container on top of it, and the stream as a
 * child of the container. Failures come back as an Error with a readable cause, taken from the
 * GError where libgsf supplies one.
 */
#include "data/compound_file.h"

#include <QFile>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include <memory>
#include <mutex>

namespace tagsmith {

namespace {

// Streams below this size go to the mini stream; the copy is padded up to it.
constexpr gsf_off_t kMiniStreamCutoff = 4096;

// Gives up one GObject reference, so each early return below releases whatever was opened up to
// that point, in reverse order.
struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T> using GsfPtr = std::unique_ptr<T, ObjectUnref>;

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};

QString describe(const GError* error)
{
    return error && error->message ? QString::fromUtf8(error->message) : QStringLiteral("unknown error");
}

// Both entry points call this first; the once_flag keeps gsf_init to a single run even when two
// threads arrive together.
void initializeGsf()
{
    static std::once_flag initialized;
    std::call_once(initialized, [] { gsf_init(); });
}

} // namespace

Result<WorkbookStream> readWorkbookStream(const QString& source, qint64 maxBytes)
{
    initializeGsf();
    const QByteArray sourcePath = QFile::encodeName(source);
    GError* rawError = nullptr;
    const GsfPtr<GsfInput> input(gsf_input_stdio_new(sourcePath.constData(), &rawError));
    std::unique_ptr<GError, ErrorFree> error(rawError);
    if (!input)
        return Error{QStringLiteral("cannot open the file: %1").arg(describe(error.get())), {}};
    const GsfPtr<GsfInfile> container(gsf_infile_msole_new(input.get(), &rawError));
    // A successful open leaves rawError null, so the same variable can serve the second call, and
    // the owner takes over whatever that call reported.
    error.reset(rawError);
    if (!container)
        return Error{QStringLiteral("not a compound file: %1").arg(describe(error.get())), {}};
    WorkbookStream result;
    GsfPtr<GsfInput> stream(gsf_infile_child_by_name(container.get(), "Workbook"));
    if (!stream) {
        stream.reset(gsf_infile_child_by_name(container.get(), "Book"));
        result.name = "Book";
    }
    if (!stream)
        return Error{QStringLiteral("the compound file holds no workbook"), {}};
    const gsf_off_t size = gsf_input_size(stream.get());
    // Checked before the buffer is allocated, so a size claimed by a damaged file cannot ask for
    // more than maxBytes.
    if (size <= 0 || size > maxBytes)
        return Error{QStringLiteral("the workbook stream has an impossible size"), {}};
    result.bytes = QByteArray(qsizetype(size), '\0');
    if (!gsf_input_read(stream.get(), size_t(size), reinterpret_cast<guint8*>(result.bytes.data())))
        return Error{QStringLiteral("the workbook stream is cut short"), {}};
    return result;
}

Status writeWorkbookStream(const WorkbookStream& stream, const QString& target)
{
    initializeGsf();
    QByteArray bytes = stream.bytes;
    // A stream of 1000 bytes grows to 4096 with trailing zeros; one of 4096 or more is copied
    // unchanged. The caller's bytes stay as they are, since the resize works on a local copy.
    if (bytes.size() < kMiniStreamCutoff)
        bytes.resize(kMiniStreamCutoff, '\0');
    GError* rawError = nullptr;
    const QByteArray targetPath = QFile::encodeName(target);
    const GsfPtr<GsfOutput> sink(gsf_output_stdio_new(targetPath.constData(), &rawError));
    std::unique_ptr<GError, ErrorFree> error(rawError);
    if (!sink)
        return Error{QStringLiteral("cannot write a copy: %1").arg(describe(error.get())), {}};
    const GsfPtr<GsfOutfile> copy(gsf_outfile_msole_new(sink.get()));
    bool written = false;
    {
        // The child has to be closed and released before its container is closed, hence the inner
        // block.
        const GsfPtr<GsfOutput> child(gsf_outfile_new_child(copy.get(), stream.name, FALSE));
        written = child &&
                  gsf_output_write(child.get(), size_t(bytes.size()),
                                   reinterpret_cast<const guint8*>(bytes.constData())) &&
                  gsf_output_close(child.get());
    }
    // The close stands left of && so that it runs even when writing the child failed.
    written = gsf_output_close(GSF_OUTPUT(copy.get())) && written;
    // Closing the container may already have closed the sink, and a second close would count as a
    // failure.
    if (!gsf_output_is_closed(sink.get()))
        written = gsf_output_close(sink.get()) && written;
    if (!written)
        return Error{QStringLiteral("cannot write a copy of the workbook stream"), {}};
    return Done{};
}

} // namespace tagsmith
