/*
 * Loads pictures from a local HTTP server, temporary files, data addresses and built-in resources,
 * then fits them into boxes and paints them on labels. The pictures are mostly solid colours made
 * in memory, so one pixel is enough to tell which source was drawn. A PictureCache keeps the
 * outcome for each address, failures included; tests that need other limits or a fresh start
 * therefore create another cache. preload waits for downloads, whereas loadImage on a new web
 * address only starts one.
 */
#include "render/label_painter.h"
#include "render/picture_cache.h"

#include "local_http_server.h"
#include "log_capture.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace tagsmith;
using tagsmith::test::LocalHttpServer;

namespace {

// Writes the image into memory in the named format; the buffer must be open before save can write
// to it.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The format has no alpha channel, so transparency found later was added by the code under test.
QImage solid(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Builds an address that carries the picture itself, such as "data:image/png;base64,...", so no
// server or file is needed.
QString dataAddress(const QByteArray& bytes, const char* type)
{
    return QStringLiteral("data:%1;base64,").arg(type) + QString::fromLatin1(bytes.toBase64());
}

} // namespace

TEST(PictureCache, DownloadsFollowRedirectsAndRememberFailures)
{
    LocalHttpServer server;
    const QByteArray png = encoded(solid(8, 4, Qt::red), "PNG");
    server.route("/ok.png", [&] { return LocalHttpServer::ok("image/png", png); });
    server.route("/moved", [] { return LocalHttpServer::redirect("/ok.png"); });
    // Redirects to itself, so only a limit on the number of redirects ends this download.
    server.route("/loop", [] { return LocalHttpServer::redirect("/loop"); });
    server.route("/text", [] { return LocalHttpServer::ok("text/plain", "not a picture"); });
    server.route("/error", [] { return LocalHttpServer::status("500 Internal Server Error"); });
    // An empty reply stands for a server that never answers, which leaves the timeout to end the
    // request.
    server.route("/silent", [] { return QByteArray(); });
    // Encoded as BMP because a solid PNG would shrink below the limit: 400 by 400 pixels at three
    // bytes or more are at least 480,000 bytes, against 100,000 allowed.
    server.route("/large.png",
                 [&] { return LocalHttpServer::ok("image/png", encoded(solid(400, 400, Qt::blue), "BMP")); });

    PictureLimits limits;
    // Short, because the silent address costs the test this whole wait.
    limits.timeoutMs = 400;
    limits.maxBytes = 100'000;
    PictureCache cache(limits);
    const QStringList all = {server.url("/ok.png"),    server.url("/moved"),  server.url("/loop"),
                             server.url("/text"),      server.url("/error"),  server.url("/silent"),
                             server.url("/large.png"), server.url("/missing")};
    // Returns only when each address has succeeded or failed, so the states can be read straight
    // away.
    cache.preload(all);
    EXPECT_EQ(cache.state(server.url("/ok.png")), PictureState::Ready);
    EXPECT_EQ(cache.state(server.url("/moved")), PictureState::Ready);
    for (const char* failing : {"/loop", "/text", "/error", "/silent", "/large.png", "/missing"})
        EXPECT_EQ(cache.state(server.url(failing)), PictureState::Failed) << failing;
    // The redirected address holds the picture of its target, 8 by 4 pixels, under its own key.
    const auto picture = cache.loadImage(server.url("/moved"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size, QSize(8, 4));
    EXPECT_EQ(picture->mediaType, "image/png");

    // Loaded once per address, failures included.
    cache.preload(all);
    EXPECT_FALSE(cache.loadImage(server.url("/missing")));
    EXPECT_EQ(server.hits("/ok.png"), 2); // once directly, once through the redirect
    // One request in spite of two preloads and a loadImage: a failure is remembered and not tried
    // again.
    EXPECT_EQ(server.hits("/missing"), 1);
    EXPECT_LE(server.hits("/loop"), 12); // five redirects followed (Qt may retry a closed connection once)
}

TEST(PictureCache, AsynchronousLoadsReportWhenDone)
{
    LocalHttpServer server;
    server.route("/a.png",
                 [] { return LocalHttpServer::ok("image/png", encoded(solid(3, 3, Qt::green), "PNG")); });
    PictureCache cache;
    QStringList finished;
    cache.setLoadedCallback([&](const QString& address) { finished.append(address); });
    // The first call starts the download and returns nothing; the picture comes later, through the
    // callback.
    EXPECT_FALSE(cache.loadImage(server.url("/a.png")));
    EXPECT_EQ(cache.state(server.url("/a.png")), PictureState::Pending);
    cache.preload({server.url("/a.png")}); // waits for the download already under way
    // Exactly one report, even though the address was asked for twice.
    EXPECT_EQ(finished, QStringList{server.url("/a.png")});
    EXPECT_TRUE(cache.loadImage(server.url("/a.png")));
    // preload joined the running download instead of starting a second one.
    EXPECT_EQ(server.hits("/a.png"), 1);
}

TEST(PictureCache, LocalSourcesAndFormats)
{
    PictureCache cache;
    QTemporaryDir dir;
    const QString jpeg = dir.filePath("photo.jpg");
    ASSERT_TRUE(solid(20, 10, Qt::gray).save(jpeg, "JPEG"));
    // Local files are passed as file addresses, the same form that a row or an element can carry.
    const auto fromFile = cache.loadImage(QUrl::fromLocalFile(jpeg).toString());
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->mediaType, "image/jpeg");
    // A JPEG has already lost detail, so it need not be kept lossless, unlike the WebP below.
    EXPECT_FALSE(fromFile->keepsLossless());

    const auto webp = cache.loadImage(dataAddress(encoded(solid(5, 6, Qt::cyan), "WEBP"), "image/webp"));
    ASSERT_TRUE(webp);
    EXPECT_EQ(webp->size, QSize(5, 6));
    EXPECT_TRUE(webp->keepsLossless());
    const auto gif =
        cache.loadImage("data:image/gif;base64,R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==");
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->size, QSize(1, 1));
    const auto svg =
        cache.loadImage("data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg' width='40' "
                        "height='20'%3E%3Crect width='40' height='20'/%3E%3C/svg%3E");
    ASSERT_TRUE(svg);
    EXPECT_TRUE(svg->isSvg());
    // An SVG has no pixels of its own; the size comes from its width and height attributes.
    EXPECT_EQ(svg->size, QSize(40, 20));
    // The program's own pictures: the meal icons.
    const auto icon = cache.loadImage("/imgs/meals/vegan.svg");
    ASSERT_TRUE(icon);
    EXPECT_TRUE(icon->isSvg());

    // One case for each way to fail without a network: a missing file, an unknown built-in icon,
    // data that is no picture, an unsupported scheme and a media type that is not an image.
    for (const char* bad : {"file:///no/such/file.png", "/imgs/meals/unknown.svg",
                            "data:image/png;base64,AAAA", "blob:1234", "data:text/plain,hello"})
        EXPECT_FALSE(cache.loadImage(bad)) << bad;
    EXPECT_EQ(cache.state("file:///no/such/file.png"), PictureState::Failed);
}

TEST(PictureCache, PixelBombsAreRefused)
{
    // A picture that compresses to little but is huge decoded never gets decoded.
    QImage huge(6000, 6000, QImage::Format_Mono);
    // Equal pixels compress to very little, so the byte limit would not catch this picture.
    huge.fill(0);
    PictureLimits limits;
    // The picture has 6000 x 6000 = 36,000,000 pixels, above this limit.
    limits.maxPixels = 30'000'000;
    PictureCache cache(limits);
    EXPECT_FALSE(cache.loadImage(dataAddress(encoded(huge, "PNG"), "image/png")));
}

TEST(PictureFit, ContainCoverAndFill)
{
    const QRectF box(0, 0, 50, 50);
    // contain takes the smaller scale, min(50/200, 50/100) = 0.25, so the picture is 50 by 25 and
    // the spare 25 is split above and below.
    EXPECT_EQ(fittedPictureRect({200, 100}, box, "contain"), QRectF(0, 12.5, 50, 25));
    // cover takes the larger scale, 0.5, so the picture is 100 by 50 and sticks out by 25 on the
    // left and right.
    EXPECT_EQ(fittedPictureRect({200, 100}, box, "cover"), QRectF(-25, 0, 100, 50));
    EXPECT_EQ(fittedPictureRect({100, 200}, box, "contain"), QRectF(12.5, 0, 25, 50));
    EXPECT_EQ(fittedPictureRect({200, 100}, box, "fill"), box);
    // An unknown fit behaves like contain, so a mistyped style still shows the whole picture
    // undistorted.
    EXPECT_EQ(fittedPictureRect({200, 100}, box, "anything"), QRectF(0, 12.5, 50, 25));
}

TEST(PictureFit, PdfPreparationSizesAndReuse)
{
    // The results match 144 pixels per 25.4 mm: 60 mm gives 340.2, rounded to 340. At 400 mm that
    // would be 2268 a side, but the size is held at 1732, just under three million pixels in all.
    EXPECT_EQ(preparedPixelSize({60, 60}), QSize(340, 340));
    EXPECT_EQ(preparedPixelSize({300, 300}), QSize(1701, 1701));
    EXPECT_EQ(preparedPixelSize({400, 400}), QSize(1732, 1732));
    // An empty box still gives one pixel, so no image of size zero is ever asked for.
    EXPECT_EQ(preparedPixelSize({0, 0}), QSize(1, 1));

    PictureCache cache;
    const auto photo = decodePicture(encoded(solid(200, 100, Qt::red), "JPEG"), "image/jpeg", 1'000'000);
    ASSERT_TRUE(photo);
    const QImage a = cache.preparedForPdf("photo", *photo, {20, 10}, "contain", 0);
    const QImage b = cache.preparedForPdf("photo", *photo, {20, 10}, "contain", 0);
    // Equal cache keys mean shared pixel data, not merely equal pixels.
    EXPECT_EQ(a.cacheKey(), b.cacheKey()); // one image object: the PDF embeds it once
    EXPECT_FALSE(a.hasAlphaChannel());     // opaque: stored as JPEG
    EXPECT_EQ(a.size(), QSize(113, 57));
    const QImage rounded = cache.preparedForPdf("photo", *photo, {20, 10}, "contain", 2);
    // The corner radius is part of what identifies a prepared image; otherwise the square version
    // would be reused here.
    EXPECT_NE(rounded.cacheKey(), a.cacheKey());
    EXPECT_TRUE(rounded.hasAlphaChannel());
    EXPECT_EQ(qAlpha(rounded.pixel(0, 0)), 0); // the rounded corner is transparent
    const auto logo = decodePicture(encoded(solid(10, 10, Qt::blue), "PNG"), "image/png", 1'000'000);
    EXPECT_TRUE(cache.preparedForPdf("logo", *logo, {10, 10}, "contain", 0).hasAlphaChannel()); // lossless
}

TEST(PictureElements, FitOpacityAttachedFilesAndFailures)
{
    registerLabelFonts();
    PictureCache cache;
    const QString red = dataAddress(encoded(solid(200, 100, Qt::red), "PNG"), "image/png");
    // Paints one element on a 50 by 50 mm label at ten pixels to the millimetre, so pixel (250,
    // 250) is the centre. The renders share one cache, which must outlive each call because the
    // options hold only a pointer to it.
    const auto render = [&](Json element, ProductRow row = ProductRow{Json{{"id", "1"}}}) {
        const Template design(Json{{"width", 50}, {"height", 50}, {"elements", Json::array({element})}});
        // The image is not filled here, so the white expected further down has to be painted by
        // paintLabel itself.
        QImage image(500, 500, QImage::Format_RGB32);
        QPainter p(&image);
        p.scale(10, 10);
        LabelPaintOptions options;
        options.pictures = &cache;
        paintLabel(p, design, row, options);
        return image;
    };
    const Json base{{"type", "image"}, {"x", 0}, {"y", 0}, {"w", 1}, {"h", 1}, {"src", red.toStdString()}};
    const auto isRed = [](QRgb c) { return qRed(c) > 240 && qGreen(c) < 30; };

    const auto contain = render(base);
    EXPECT_TRUE(isRed(contain.pixel(250, 250)));
    // The picture covers pixel rows 125 to 375, so row 100 lies in the empty strip above it.
    EXPECT_FALSE(isRed(contain.pixel(250, 100))); // 50 x 25 mm, centred vertically
    Json cover = base;
    cover["style"] = {{"objectFit", "cover"}};
    // With cover the picture reaches the top edge, where contain left a strip.
    EXPECT_TRUE(isRed(render(cover).pixel(250, 5)));
    Json faded = base;
    faded["style"] = {{"opacity", 0.5}};
    const QColor half(render(faded).pixel(250, 250));
    // Half of pure red over white leaves green at about 255 x 0.5 = 128; the tolerance allows for
    // rounding.
    EXPECT_NEAR(half.green(), 128, 3);

    // A bound image uses the row's address, a bare file name falls back to src, an attached
    // file wins over both.
    QTemporaryDir dir;
    const QString blueFile = dir.filePath("blue.png");
    solid(10, 10, Qt::blue).save(blueFile);
    Json bound = base;
    bound["field"] = "photo";
    const auto isBlue = [](QRgb c) { return qBlue(c) > 240 && qRed(c) < 30; };
    // A bare file name gives no location to load from, so the element's own red picture appears.
    EXPECT_TRUE(isRed(render(bound, ProductRow{Json{{"id", "1"}, {"photo", "logo.png"}}}).pixel(250, 250)));
    EXPECT_TRUE(isBlue(
        render(bound, ProductRow{Json{{"id", "1"},
                                      {"photo", QUrl::fromLocalFile(blueFile).toString().toStdString()}}})
            .pixel(250, 250)));
    // The attached path is used although the photo column still holds a name.
    EXPECT_TRUE(isBlue(render(bound, ProductRow{Json{{"id", "1"},
                                                     {"photo", "logo.png"},
                                                     {"_imageFile", {{"path", blueFile.toStdString()}}}}})
                           .pixel(250, 250)));
    // A row from the web may not read a file of this computer: it draws nothing (not even the
    // element's own picture); a web or data address still draws.
    const std::string blueAddress = QUrl::fromLocalFile(blueFile).toString().toStdString();
    EXPECT_EQ(QColor(render(bound, ProductRow{Json{
                                       {"id", "1"}, {"photo", blueAddress}, {kRowOriginKey, kWebOrigin}}})
                         .pixel(250, 250)),
              QColor(Qt::white));
    // The same file as a plain path instead of a file address, so that both spellings are covered.
    EXPECT_EQ(QColor(render(bound,
                            ProductRow{Json{
                                {"id", "1"}, {"photo", blueFile.toStdString()}, {kRowOriginKey, kWebOrigin}}})
                         .pixel(250, 250)),
              QColor(Qt::white));
    EXPECT_TRUE(isBlue(
        render(bound,
               ProductRow{Json{
                   {"id", "1"},
                   {"photo", dataAddress(encoded(solid(4, 4, Qt::blue), "PNG"), "image/png").toStdString()},
                   {kRowOriginKey, kWebOrigin}}})
            .pixel(250, 250)));
    // A picture that fails draws nothing, and the label still draws.
    Json broken = base;
    // White also shows that the failure left no error box over the centre of the label.
    broken["src"] = "file:///no/such.png";
    EXPECT_EQ(QColor(render(broken).pixel(250, 250)), QColor(Qt::white));
}

TEST(PictureCache, PathsToDevicesAreRefusedAtOnceAndEveryFileFailureSaysWhy)
{
    QTemporaryDir dir;
    const QString zero = dir.filePath("zero.png");
    // A link with a picture's name: the check has to look at what the link points to, not at the
    // name.
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.png"));
    const QString big = dir.filePath("big.png");
    QFile bigFile(big);
    ASSERT_TRUE(bigFile.open(QIODevice::WriteOnly) && bigFile.write(QByteArray(2048, 'x')) == 2048);
    // Closing writes out buffered data, so the file really has its 2048 bytes, twice the limit,
    // when the cache looks at it.
    bigFile.close();
    PictureLimits limits;
    limits.maxBytes = 1024;
    // /dev/zero reports no size and never ends: read as a file it grew until memory ran out.
    const std::pair<QString, QString> cases[] = {
        {zero, "a device or a pipe, not a file"},
        {dir.filePath("folder.png"), "a folder, not a file"},
        {dir.filePath("missing.png"), "no such file"},
        {big, "larger than 1 KB"},
    };
    // Each round has its own log and cache, so a message from an earlier case cannot satisfy a
    // later one. The capture is created before the cache so that it is in place for the load.
    for (const auto& [path, cause] : cases) {
        const QString address = QUrl::fromLocalFile(path).toString();
        test::LogCapture log;
        PictureCache cache(limits);
        EXPECT_FALSE(cache.loadImage(address));
        EXPECT_EQ(cache.state(address), PictureState::Failed);
        // The line must name the address as well as the cause, so a user can find the picture that
        // failed.
        EXPECT_TRUE(log.contains(address + " - " + cause)) << log.joined().toStdString();
    }
}

TEST(PictureCache, AnOverallBudgetOrACancelLeavesTheRestOut)
{
    LocalHttpServer server;
    QStringList silent;
    for (int i = 0; i < 10; ++i) {
        const QByteArray path = "/silent" + QByteArray::number(i);
        server.route(path, [] { return QByteArray(); }); // never answers
        silent.append(server.url(QString::fromLatin1(path)));
    }
    const QByteArray png = encoded(solid(2, 2, Qt::red), "PNG");
    server.route("/ok.png", [&] { return LocalHttpServer::ok("image/png", png); });

    PictureLimits patient;
    // With a minute allowed for each download, only the budget or the cancel can end the preload
    // within the five seconds checked below.
    patient.timeoutMs = 60'000;
    {
        PictureCache cache(patient);
        QElapsedTimer clock;
        clock.start();
        // A budget of 300 ms for the whole list and no cancel function. The good picture finishes
        // within it, and the ten silent ones are counted as left out.
        const auto outcome = cache.preload(QStringList{server.url("/ok.png")} + silent, {300, {}});
        EXPECT_LT(clock.elapsed(), 5000);
        EXPECT_EQ(outcome.leftOut, 10);
        // Running out of time is reported apart from being cancelled by the caller.
        EXPECT_FALSE(outcome.cancelled);
        // A picture that arrived in time is kept when the rest are given up.
        EXPECT_EQ(cache.state(server.url("/ok.png")), PictureState::Ready);
        for (const QString& address : silent)
            EXPECT_EQ(cache.state(address), PictureState::Failed) << address.toStdString();
    }
    {
        PictureCache cache(patient);
        QElapsedTimer clock;
        clock.start();
        // Here the budget is 0 and the function ends the wait. It has to be asked repeatedly while
        // the downloads run, since it turns true only after 200 ms.
        const auto outcome = cache.preload(silent, {0, [&] { return clock.elapsed() > 200; }});
        EXPECT_LT(clock.elapsed(), 5000);
        EXPECT_TRUE(outcome.cancelled);
        EXPECT_EQ(outcome.leftOut, 10);
    }
}
