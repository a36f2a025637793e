/*
 * Runs the address importers against a real HTTP server on the loopback interface and checks the
 * rows, or the exact message, that come out at the end. The fixture starts the server process
 * once, learns its port from the first line it prints, and keeps the process and the base address
 * in static members that url() and settings() build on. A test that needs a tighter cap or a
 * shorter wait changes its own copy of the settings. The last test uses a socket server on a
 * second thread instead, because it must count the bytes sent while the test's own thread sleeps.
 */
#include "core/download.h"
#include "data/batch_import.h"
#include "data/web_import.h"
#include "data/web_rows.h"

#include "data_test_support.h"
#include "log_capture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

using namespace tagsmith;
using namespace tagsmith::test;

namespace {

// The HTTP server of http_test_server.py, on 127.0.0.1 and a free port, for the whole suite.
class WebImport : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = new QProcess;
        QString python = QStringLiteral("/usr/bin/python3");
        // findExecutable gives an empty string when PATH has no python3 either; the start then
        // fails and the first assertion below reports it.
        if (!QFile::exists(python))
            python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        server->start(python, {fixturePath(QStringLiteral("../data/http_test_server.py"))});
        ASSERT_TRUE(server->waitForStarted(5000));
        // waitForReadyRead returns on any output, even part of a line, so the loop goes on until a
        // whole line is there; otherwise the port could be cut short.
        while (!server->canReadLine())
            ASSERT_TRUE(server->waitForReadyRead(10000)) << server->readAllStandardError().toStdString();
        const QByteArray line = server->readLine().trimmed();
        ASSERT_TRUE(line.startsWith("PORT ")) << line.toStdString();
        base = QStringLiteral("http://127.0.0.1:") + QString::fromLatin1(line.mid(5));
    }

    static void TearDownTestSuite()
    {
        // Closing the child's standard input gives it an end of input to react to. It has three
        // seconds to end by itself and is killed after that, so the suite cannot hang here.
        server->closeWriteChannel();
        if (!server->waitForFinished(3000))
            server->kill();
        delete server;
        server = nullptr;
    }

    static QString url(const char* path) { return base + QString::fromLatin1(path); }

    // Returns a new copy on each call, so a lowered limit stays within its test. The sheets base
    // points at the local server, which is what makes an address like url("/spreadsheets/d/...")
    // count as a sheet.
    static ImportSettings settings()
    {
        ImportSettings s;
        s.googleSheetsBase = base;
        s.fetch.timeoutMs = 5000;
        return s;
    }

    // Static because gtest makes a new fixture object for each test, while the process has to
    // outlive them all. Both are empty until SetUpTestSuite has run.
    static inline QProcess* server = nullptr;
    static inline QString base;
};

// The wording for a document that could not be fetched. One that arrived but could not be used
// gets other words, such as "Import failed: ".
std::string notObtained(const char* cause)
{
    return std::string("Could not download the file: ") + cause;
}

} // namespace

TEST_F(WebImport, ReadsEachFormatByAddressContentTypeOrLeadingAngle)
{
    struct Case {
        const char* path;
        std::size_t rows;
        const char* firstRow; // the first row without its id
    };
    // A row keeps its own column names and repeats their values under the common ones: "UPC" 0001
    // is also "sku" 0001. The expected rows list both.
    const Case cases[] = {
        {"/products.csv", 2,
         R"({"Product Name":"Apple","UPC":"0001","Retail Price":"1.50","name":"Apple","sku":"0001","price":"1.50"})"},
        // Only the first record's keys are headers; nested values become JSON text; null is absent;
        // an integer too long for a double keeps its digits.
        {"/list.json", 2,
         R"({"name":"Apple","price":"1.5","tags":"[\"a\",\"b\"]","big":"12345678901234567"})"},
        {"/feed", 2, R"({"title":"Lamp","media:content_url":"https://shop.example/lamp.jpg",
                         "image":"https://shop.example/lamp.jpg","name":"Lamp"})"},
        {"/leading-angle", 2, R"({"a":"1"})"},
        {"/data.json?x=1", 1, R"({"a":"1"})"},
        {"/redirect.csv", 2,
         R"({"Product Name":"Apple","UPC":"0001","Retail Price":"1.50","name":"Apple","sku":"0001","price":"1.50"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto rows = importFromUrlBlocking(url(c.path), settings());
        ASSERT_TRUE(rows.ok()) << rows.error().message.toStdString();
        // Fatal on purpose: front() below must not be called on an empty list.
        ASSERT_EQ(rows->size(), c.rows);
        // The id and the origin mark are taken out before the comparison, as the expected text
        // leaves them out. Comparing parsed JSON rather than text keeps spacing from mattering.
        Json first = rows->front().toJson();
        first.erase("id");
        EXPECT_EQ(first.value(kRowOriginKey, ""), kWebOrigin); // rows from the web say so
        first.erase(kRowOriginKey);
        EXPECT_EQ(first, Json::parse(c.firstRow));
    }
    const auto json = importFromUrlBlocking(url("/list.json"), settings());
    ASSERT_TRUE(json.ok());
    EXPECT_FALSE((*json)[1].contains("only_later"));
}

// 100000 in a JSON feed is "100000" on the label, not "1e+05".
TEST_F(WebImport, JsonNumbersKeepTheirPlainDecimalText)
{
    const auto rows = importFromUrlBlocking(url("/numbers.json"), settings());
    ASSERT_TRUE(rows.ok()) << rows.error().message.toStdString();
    // Row i is compared with entry i, so the feed must hold the numbers in the order of the table.
    // The size check also keeps the index inside the array.
    ASSERT_EQ(rows->size(), std::size(kNumberTexts));
    for (std::size_t i = 0; i < rows->size(); ++i)
        EXPECT_EQ((*rows)[i].value("price"), kNumberTexts[i].text) << "n" << i;
}

TEST_F(WebImport, FailuresSayWhetherTheDocumentCameAtAll)
{
    struct Case {
        QString address;
        std::string message;
    };
    // The extension does not count once a query follows it: /plain.json?x=1 is an unknown format
    // here, although /data.json?x=1 is read in the test above. The last two addresses fail on
    // their scheme alone; "not an address" parses as a relative address without one, so it shares
    // the message of file:.
    const Case cases[] = {
        {url("/object.json"), "Import failed: the document is a record, not a list of records"},
        {url("/bad.json"), "Import failed: the document is not valid JSON (error at character 2)"},
        {url("/empty.json"), "File appears to be empty"},
        {url("/plain.json?x=1"), "Import failed: Unknown file format. Please check URL extension."},
        {url("/unknown"), "Import failed: Unknown file format. Please check URL extension."},
        {url("/no-type"), "Import failed: Unknown file format. Please check URL extension."},
        {url("/missing.csv"), notObtained("the server answered 404 Not Found")},
        {url("/loop"), notObtained("too many redirects (more than 5)")},
        {QStringLiteral("http://127.0.0.1:1/closed.csv"), notObtained("the server refused the connection")},
        {QStringLiteral("file:///etc/hostname"),
         notObtained("only http and https addresses can be downloaded")},
        {QStringLiteral("not an address"), notObtained("only http and https addresses can be downloaded")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        const auto rows = importFromUrlBlocking(c.address, settings());
        ASSERT_FALSE(rows.ok());
        EXPECT_EQ(rows.error().message.toStdString(), c.message);
    }
}

TEST_F(WebImport, DownloadsAreBoundedInSizeAndTime)
{
    // 1 << 20 is 1,048,576 bytes, which the message gives as 1 MB.
    ImportSettings capped = settings();
    capped.fetch.maxBytes = qint64(1) << 20;
    for (const char* path : {"/huge.csv", "/huge-stream.csv"}) {
        const auto rows = importFromUrlBlocking(url(path), capped);
        ASSERT_FALSE(rows.ok()) << path;
        EXPECT_EQ(rows.error().message, QStringLiteral("Import failed: the answer is larger than 1 MB"));
    }

    ImportSettings impatient = settings();
    impatient.fetch.timeoutMs = 300;
    QElapsedTimer clock;
    clock.start();
    const auto late = importFromUrlBlocking(url("/slow.csv"), impatient);
    // The bound leaves a loaded machine ample room over the 300 ms, yet lies below the 5 s of
    // settings(), so waiting out the ordinary timeout would fail here.
    EXPECT_LT(clock.elapsed(), 2500);
    ASSERT_FALSE(late.ok());
    EXPECT_EQ(late.error().message.toStdString(), notObtained("no answer within 0.3 s"));
}

TEST_F(WebImport, AWebPageIsRefusedAsNotData)
{
    // A sign-in page, or an error page answered with 200, replaced the rows with rows of markup
    // and said it had imported them.
    const std::string refused =
        "The address returned a web page, not data. Use the address of the CSV, JSON or XML file itself.";
    // One address for each extension, so a familiar ending must not get a page past the check.
    for (const char* path : {"/sign-in.csv", "/error-page.json", "/page.xml"}) {
        SCOPED_TRACE(path);
        const auto rows = importFromUrlBlocking(url(path), settings());
        ASSERT_FALSE(rows.ok());
        EXPECT_EQ(rows.error().message.toStdString(), refused);
        // The key is a field apart from the text, so it is checked separately.
        EXPECT_EQ(rows.error().key, QStringLiteral("editor.web_data.web_page_not_data"));
    }
}

TEST_F(WebImport, PackedAnswersAreUnpackedAndABombStopsAtTheCap)
{
    const auto packed = importFromUrlBlocking(url("/packed.csv"), settings());
    ASSERT_TRUE(packed.ok()) << packed.error().message.toStdString();
    ASSERT_EQ(packed->size(), 2u);
    EXPECT_EQ((*packed)[1].value("name"), "Pear");

    // 4 MB of rows in a few kilobytes: Qt unpacked it itself and said "no answer within 30 s"
    // or a bare "Decompression failed", with its own warning on standard error.
    ImportSettings capped = settings();
    // The cap has to hold for the unpacked size: the few kilobytes received are far below 1 MB,
    // and only the 4 MB they unpack to exceed it. Hence a message of its own, "unpacks to more
    // than".
    capped.fetch.maxBytes = qint64(1) << 20;
    // Must exist before the import starts, or warnings logged during the download would be missed.
    test::LogCapture log;
    const auto bomb = importFromUrlBlocking(url("/bomb.csv"), capped);
    ASSERT_FALSE(bomb.ok());
    EXPECT_EQ(bomb.error().message, QStringLiteral("Import failed: the answer unpacks to more than 1 MB"));
    EXPECT_FALSE(log.contains(QStringLiteral("QNetworkReplyImplPrivate"))) << log.joined().toStdString();
}

TEST_F(WebImport, RowsFromTheWebMayNameOnlyPicturesOnTheWeb)
{
    const auto rows = importFromUrlBlocking(url("/pictures.csv"), settings());
    ASSERT_TRUE(rows.ok()) << rows.error().message.toStdString();
    ASSERT_EQ(rows->size(), 5u);
    // The mark is on every row, with or without a local picture. The count and the warning below
    // depend on it, as the end of the test shows by erasing it.
    for (const ProductRow& row : *rows)
        EXPECT_TRUE(cameFromTheWeb(row));
    // The file: address and the path are left out, and said so once.
    EXPECT_EQ(webRowsNamingLocalPictures(*rows), 2);
    const auto warning = localPicturesWarning(*rows);
    ASSERT_TRUE(warning);
    EXPECT_EQ(
        warning->message.englishText(),
        "2 rows from the web name pictures on this computer: rows from the web may only use pictures on "
        "the web, so those are left out.");
    // The same rows from a file of this computer are the user's own: nothing to say.
    ProductList local;
    // Each row is taken by value, so erasing the mark leaves the imported rows as they were.
    for (ProductRow row : *rows) {
        row.erase(kRowOriginKey);
        local.push_back(row);
    }
    EXPECT_EQ(webRowsNamingLocalPictures(local), 0);
    EXPECT_FALSE(localPicturesWarning(local));
}

TEST_F(WebImport, GoogleSheetsReadTheCsvExportOfTheSheet)
{
    const auto rows =
        importFromGoogleSheetBlocking(url("/spreadsheets/d/Sheet_ok-1/edit#gid=42"), settings());
    ASSERT_TRUE(rows.ok()) << rows.error().message.toStdString();
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[1].value("name"), "Pear");
    // The server is asked for the path it was last sent, so no other request may come between the
    // import and this line. The gid=42 of the address is not passed on to the export.
    const Download last = downloadBlocking(QUrl(url("/last-request")), {});
    EXPECT_EQ(last.body, "/spreadsheets/d/Sheet_ok-1/export?format=csv");

    struct Case {
        QString address;
        std::string message;
    };
    const std::string shareHint =
        "Failed to fetch data. Please ensure your sheet is 'Anyone with the link' accessible.";
    // A sheet that cannot be fetched and a web page in place of CSV both give the sharing hint,
    // where a plain address would name the cause. Blanks count as no address.
    const Case cases[] = {
        {QString(), "Please enter a Google Sheet URL"},
        {QStringLiteral("   "), "Please enter a Google Sheet URL"},
        {url("/document/d/abc"), "Invalid Google Sheet URL. Please ensure it looks like " +
                                     base.toStdString() + "/spreadsheets/d/..."},
        {url("/spreadsheets/d/private/edit"), shareHint}, // a sign-in page instead of CSV
        {url("/spreadsheets/d/gone/edit"), shareHint},
        {url("/spreadsheets/d/empty/edit"), "Sheet appears to be empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        const auto failed = importFromGoogleSheetBlocking(c.address, settings());
        ASSERT_FALSE(failed.ok());
        EXPECT_EQ(failed.error().message.toStdString(), c.message);
    }
}

TEST_F(WebImport, GoogleSheetsAddressesAreRecognised)
{
    EXPECT_TRUE(
        isGoogleSheetsAddress(QStringLiteral("https://docs.google.com/spreadsheets/d/1AbC-_x/edit#gid=0")));
    // Host and path must both fit: the right host with /document/ is refused, and so is another
    // host with /spreadsheets/.
    EXPECT_FALSE(isGoogleSheetsAddress(QStringLiteral("https://docs.google.com/document/d/1AbC/edit")));
    EXPECT_FALSE(isGoogleSheetsAddress(QStringLiteral("https://example.com/spreadsheets/d/1/export.csv")));
    // The base in the settings takes the place of the default host, so a local address is
    // recognised too.
    EXPECT_TRUE(isGoogleSheetsAddress(url("/spreadsheets/d/x/edit"), settings()));
    EXPECT_EQ(
        googleSheetId(QStringLiteral("https://docs.google.com/spreadsheets/d/1AbC-_x/edit?usp=sharing")),
        QStringLiteral("1AbC-_x"));
    // With nothing after /d/ there is no value at all, rather than an empty id that could end up
    // in an export address.
    EXPECT_FALSE(googleSheetId(QStringLiteral("https://docs.google.com/spreadsheets/d/")));
    EXPECT_EQ(googleSheetExportUrl(QStringLiteral("1AbC")).toString(),
              QStringLiteral("https://docs.google.com/spreadsheets/d/1AbC/export?format=csv"));
}

TEST_F(WebImport, BatchImportDownloadsAddresses)
{
    const auto csv = importRowsForBatch(url("/products.csv"), settings());
    ASSERT_TRUE(csv.ok()) << csv.error().message.toStdString();
    EXPECT_EQ(csv->size(), 2u);
    // This address ends in "edit", which names no format, so it yields rows only if the batch
    // import treats it as a sheet and asks for the CSV export.
    const auto sheet = importRowsForBatch(url("/spreadsheets/d/Sheet_ok-1/edit"), settings());
    ASSERT_TRUE(sheet.ok()) << sheet.error().message.toStdString();
    EXPECT_EQ((*sheet)[0].value("name"), "Apple");
}

TEST_F(WebImport, AnswersArriveLaterAndNotAfterTheirContextIsGone)
{
    QNetworkAccessManager network;
    QEventLoop loop;
    int calls = 0;
    importFromUrl(network, url("/products.csv"), settings(), &loop, [&](Result<ProductList> rows) {
        ++calls;
        EXPECT_TRUE(rows.ok());
        loop.quit();
    });
    // The callback must not run inside importFromUrl. A quit() before exec() has no effect, so the
    // loop below would then never end.
    EXPECT_EQ(calls, 0);
    loop.exec();
    EXPECT_EQ(calls, 1);

    bool called = false;
    auto context = std::make_unique<QObject>();
    importFromUrl(network, url("/slow.csv?ms=200"), settings(), context.get(),
                  [&](Result<ProductList>) { called = true; });
    // The context goes before any event is processed, so the answer cannot have arrived yet.
    context.reset();
    QEventLoop wait;
    // The events must keep running past the 200 ms asked of the server. Merely sleeping would
    // deliver nothing and prove nothing.
    QTimer::singleShot(700, &wait, &QEventLoop::quit);
    wait.exec();
    EXPECT_FALSE(called);
}

namespace {

// Answers one request with an endless chunked body, as fast as the socket takes it, from its
// own thread (the test's thread may be busy) until the client goes away.
class EndlessServer {
public:
    EndlessServer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port is 0 and the system picks a free one; getsockname then reads it
        // back. If a step fails, no thread is started and the port stays 0.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_listener, 4) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    // The order matters: the flag ends the sending loop, the shutdown wakes a thread still waiting
    // in accept(), and the descriptor is closed only after the join, when serve() can no longer
    // use it.
    ~EndlessServer()
    {
        m_stop = true;
        ::shutdown(m_listener, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listener);
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/endless.csv").arg(m_port); }
    qint64 bytesSent() const { return m_sent; }

private:
    void serve()
    {
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            return;
        // The request is taken in but not examined; any path gets the same answer.
        char request[4096];
        (void)::recv(client, request, sizeof request, 0);
        // The first chunk is the header row: 5 bytes, "name" and its line end.
        const std::string head =
            "HTTP/1.1 200 OK\r\nContent-Type: text/csv\r\nTransfer-Encoding: chunked\r\n\r\n"
            "5\r\nname\n\r\n";
        // Chunk sizes are hexadecimal, so "10000" announces 65,536 bytes. They hold no line end,
        // and no chunk of size 0 follows, so neither the row nor the body ever ends.
        const std::string chunk = "10000\r\n" + std::string(0x10000, 'y') + "\r\n";
        if (::send(client, head.data(), head.size(), MSG_NOSIGNAL) > 0) {
            ssize_t sent = 0;
            // MSG_NOSIGNAL turns writing to a closed connection into an error that ends the loop;
            // without it SIGPIPE would end the whole test program.
            while (!m_stop && (sent = ::send(client, chunk.data(), chunk.size(), MSG_NOSIGNAL)) > 0)
                m_sent += sent;
        }
        ::close(client);
    }

    int m_listener = -1;
    quint16 m_port = 0;
    std::thread m_thread;
    // Atomic because the test's thread and the serving thread both use them.
    std::atomic<bool> m_stop = false;
    std::atomic<qint64> m_sent = 0;
};

} // namespace

TEST(EndlessDownload, IsStoppedAtTheCapWithoutReadingAheadWithoutBound)
{
    // Declared first and so destroyed last, after the network manager. Its destructor joins the
    // thread, which could otherwise be stuck in a send() to a client that has stopped reading.
    EndlessServer server;
    DownloadLimits options;
    options.maxBytes = qint64(1) << 20;
    // Far longer than the sleep below, so the cap ends the download and not the clock.
    options.timeoutMs = 20'000;
    QNetworkAccessManager network;
    QEventLoop loop;
    std::optional<Download> result;
    startDownload(network, QUrl(server.url()), options, &loop, [&](Download r) {
        result = std::move(r);
        loop.quit();
    });
    QElapsedTimer clock;
    clock.start();
    // The request only gets going while events are processed. The 10 s limit turns a connection
    // that never comes into a failure instead of a hang.
    while (server.bytesSent() == 0 && clock.elapsed() < 10'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The user's thread is busy for a moment (a loaded machine): meanwhile the network must not
    // take in more than a bounded read-ahead. Unbounded, it read gigabytes while the cap waited.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // The answer may have come during the loop above. Its quit() is then already spent, and exec()
    // would wait for ever.
    if (!result)
        loop.exec();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->failure, Download::Failure::TooLarge);
    // Counts what the server's socket accepted, system buffers included, so the bound is far
    // looser than the 1 MB cap while still ruling out unbounded reading.
    EXPECT_LT(server.bytesSent(), qint64(64) << 20);
}
