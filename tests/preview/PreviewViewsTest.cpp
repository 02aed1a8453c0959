#include "preview/BrowserPreview.h"
#include "preview/FilePreview.h"
#include "preview/IconStrip.h"
#include "preview/MediaPreview.h"
#include "preview/PicturePreview.h"
#include "preview/PreviewPane.h"
#include "preview/TextPreview.h"
#include "preview/z_GDIplus.h"

#include "core/DiskName.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/QStringPrinter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMediaPlayer>
#include <QtEndian>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <QTcpServer>
#include <QTest>
#include <QTextBrowser>

namespace {

TEST(IconStripTest, ImagesStandOneBelowTheOther)
{
    // The margin is 5 on the left and at the top, and each image is followed by 10 pixels. The
    // tops are 5, 5 + 16 + 10 = 31 and 31 + 32 + 10 = 73, and the height is 73 + 48 + 10 = 131.
    // The width is the widest image plus 10, so 58. With no images only the margins remain, 10 ×
    // 5.
    const IconStripLayout layout = LayOutIconStrip({QSize(16, 16), QSize(32, 32), QSize(48, 48)});
    EXPECT_EQ(layout.Canvas, QSize(58, 131));
    EXPECT_EQ(layout.Positions, (std::vector<QPoint>{{5, 5}, {5, 31}, {5, 73}}));
    EXPECT_EQ(LayOutIconStrip({QSize(256, 256)}).Canvas, QSize(266, 271));
    EXPECT_EQ(LayOutIconStrip({}).Canvas, QSize(10, 5));
}

// The program's views on the offscreen platform, over files the tests write.
class PreviewViewsTest : public CoreFixture {
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        // The file is closed on return, so callers may resize, rename or load it at once.
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    QString picture(const QString& name, QSize size, QColor colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = folder.filePath(name);
        // Qt takes the format from the suffix of the name. The tests use .png, which is lossless,
        // so colours can be compared exactly afterwards.
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // Moves a file the test made into the folder "caf\xe9" under another name of bytes that are no
    // UTF-8; the path as the program holds it.
    QString renamedToBytes(const QString& made, const QByteArray& name)
    {
        // The result of mkdir is not looked at, because a test may call this several times and the
        // folder then exists already. If it could not be made at all, the rename below fails and
        // reports it. Files moved this way end up side by side, which a page needs to find its
        // picture.
        const QByteArray site = QFile::encodeName(folder.path()) + "/caf\xe9";
        ::mkdir(site.constData(), 0700);
        const QByteArray target = site + "/" + name;
        EXPECT_EQ(std::rename(QFile::encodeName(made).constData(), target.constData()), 0) << target.constData();
        return DiskName::toText(target.toStdString());
    }
    QString pdf(const QString& name, const QString& text)
    {
        const QString path = folder.filePath(name);
        QPdfWriter writer(path);
        // Declared after the writer and so destroyed before it: the painter ends its drawing
        // first, then the writer finishes the file. Both are gone before the caller gets to open
        // the path.
        QPainter painter(&writer);
        QFont font = painter.font();
        font.setPointSize(28);
        painter.setFont(font);
        painter.drawText(QRect(0, 0, writer.width(), writer.height() / 4), Qt::AlignCenter, text);
        return path;
    }
};

TEST_F(PreviewViewsTest, AWebPageRunsNoScriptAndFetchesNothingFromOutsideItsFolder)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("site")));
    picture(QStringLiteral("site/beside.png"), QSize(4, 4), Qt::red);
    picture(QStringLiteral("outside.png"), QSize(4, 4), Qt::blue);
    // The server listens on a free port chosen by the system, so the port has to be put into the
    // address.
    const QString remote = QStringLiteral("http://127.0.0.1:%1/x.png").arg(server.serverPort());
    // The refresh, the first image and the frame all point to the listening server, so following
    // any of them would open a connection that the test can see. The other two images are local,
    // one beside the page and one in the folder above.
    const QString page = write(QStringLiteral("site/page.html"),
                               QStringLiteral("<html><head><script>document.write('SCRIPT RAN')</script>"
                                              "<meta http-equiv=\"refresh\" content=\"0; url=%1\"></head>"
                                              "<body onload=\"alert(1)\"><p>Visible text</p>"
                                              "<img src=\"%1\"><img src=\"beside.png\"><img src=\"../outside.png\">"
                                              "<iframe src=\"%1\"></iframe></body></html>")
                                   .arg(remote)
                                   .toUtf8());
    BrowserPreview browser;
    browser.resize(400, 300);
    browser.show();
    browser.navigate(page);
    // Runs the event loop, so that a refresh or a delayed request would get its chance to start.
    QTest::qWait(100);
    EXPECT_FALSE(server.waitForNewConnection(300)) << "a request reached the network";
    const QString text = browser.page()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Visible text"))) << text.toStdString();
    // The source of the script must not turn up as text either, which would happen if only the
    // tags were dropped.
    EXPECT_FALSE(text.contains(QStringLiteral("SCRIPT RAN")) || text.contains(QStringLiteral("document.write")));
    QTextDocument* document = browser.page()->document();
    // The slash at the end matters: without it, resolving "beside.png" would replace "site"
    // instead of looking inside it.
    const QUrl base = QUrl::fromLocalFile(folder.filePath(QStringLiteral("site/")));
    // An empty byte array counts as not loaded, just like an invalid variant.
    const auto loaded = [document](const QUrl& url) {
        const QVariant resource = document->resource(QTextDocument::ImageResource, url);
        return resource.isValid() && !(resource.typeId() == QMetaType::QByteArray && resource.toByteArray().isEmpty());
    };
    EXPECT_TRUE(loaded(base.resolved(QUrl("beside.png"))));
    // outside.png was written above and exists, so this result comes from its place outside the
    // page's folder and not from a missing file.
    EXPECT_FALSE(loaded(base.resolved(QUrl("../outside.png"))));
    EXPECT_FALSE(loaded(QUrl(remote)));
}

TEST_F(PreviewViewsTest, TheBrowserViewShowsPdfPicturesAndSaysWhatItCannotShow)
{
    // One view goes through all the files in turn, so each step also checks that nothing of the
    // previous file stays behind.
    BrowserPreview browser;
    browser.resize(400, 300);
    browser.show();
    browser.navigate(pdf(QStringLiteral("doc.pdf"), QStringLiteral("Hello PDF")));
    EXPECT_EQ(browser.currentWidget(), browser.pdfView());
    EXPECT_EQ(browser.pdfDocument()->pageCount(), 1);

    browser.navigate(write(QStringLiteral("letter.docx"), "PK\3\4"));
    EXPECT_EQ(browser.currentWidget(), browser.page());
    EXPECT_TRUE(browser.page()->toPlainText().contains(QStringLiteral("kann nicht angezeigt werden")));
    EXPECT_EQ(browser.pdfDocument()->pageCount(), 0) << "the last PDF is closed";

    // It has the suffix and the first bytes of a PDF but no document, so the view has to report
    // the failure on its text page.
    browser.navigate(write(QStringLiteral("broken.pdf"), "%PDF-1.4 garbage"));
    EXPECT_TRUE(browser.page()->toPlainText().contains(QStringLiteral("ERROR: PDF")));

    const QString gif = picture(QStringLiteral("a.png"), QSize(8, 8), Qt::green);
    browser.navigate(gif);
    EXPECT_TRUE(browser.page()->toHtml().contains(QStringLiteral("<img")));
    // An empty path clears the view.
    browser.navigate(QString());
    EXPECT_TRUE(browser.page()->toPlainText().isEmpty());
}

// Files whose names are no UTF-8 show like any other: a PDF, a picture, and a page with a picture of
// its folder.
TEST_F(PreviewViewsTest, TheBrowserViewShowsFilesWhoseNamesAreNoUtf8)
{
    const QString pdfFile = renamedToBytes(pdf(u"doc.pdf"_qs, u"Hallo"_qs), "M\xfcller.pdf");
    const QString pictureFile = renamedToBytes(picture(u"a.png"_qs, QSize(8, 8), Qt::green), "gr\xfcn.png");
    // The name itself is plain ASCII here; it is the folder that is not UTF-8. The page refers to
    // it by a relative name, so the page's base address has to carry the folder's bytes correctly.
    renamedToBytes(picture(u"b.png"_qs, QSize(4, 4), Qt::red), "beside.png");
    const QString page = renamedToBytes(write(u"page.html"_qs, "<p>Text</p><img src=\"beside.png\">"), "seite\xe9.html");
    BrowserPreview browser;
    browser.resize(400, 300);
    browser.show();
    QTextDocument* document = browser.page()->document();
    const auto loaded = [document](const QUrl& url) {
        const QVariant resource = document->resource(QTextDocument::ImageResource, url);
        return resource.isValid() && !(resource.typeId() == QMetaType::QByteArray && resource.toByteArray().isEmpty());
    };

    browser.navigate(pdfFile);
    EXPECT_EQ(browser.currentWidget(), browser.pdfView());
    EXPECT_EQ(browser.pdfDocument()->pageCount(), 1);

    browser.navigate(pictureFile);
    // The resource is asked for by the address that DiskName makes from the path, so this holds
    // only if the page names its picture by the same address.
    EXPECT_TRUE(loaded(DiskName::toFileUrl(pictureFile)));

    browser.navigate(page);
    EXPECT_TRUE(browser.page()->toPlainText().contains(u"Text"_qs));
    // Resolves against the base address that navigate gave the document, the way the page's own
    // image reference is resolved.
    EXPECT_TRUE(loaded(document->baseUrl().resolved(QUrl(u"beside.png"_qs))));
}

TEST_F(PreviewViewsTest, AHugeTextFileShowsItsHeadAtOnce)
{
    const QString path = write(QStringLiteral("huge.log"), "first line\nsecond line\n");
    // Grown to 2 GiB by a hole of zeros, so the text at the front is followed by zeros far beyond
    // what the view shows.
    ASSERT_TRUE(QFile::resize(path, int64_t{2} * 1024 * 1024 * 1024));
    TextPreview view;
    view.resize(400, 300);
    view.show();
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(view.loadText(path, false), QString());
    // Pending layout and paint events run inside the measured time, since a view that loads fast
    // but lays out slowly would still freeze the window.
    QApplication::processEvents();
    EXPECT_LT(timer.elapsed(), 20000);
    const QString text = view.toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("first line\nsecond line\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("[Nur die ersten 1 MB der Datei werden angezeigt.]")));
}

TEST_F(PreviewViewsTest, TextViewsReadTheirEncodingAndRichText)
{
    TextPreview view;
    // FC DF is not valid UTF-8, so the bytes are read as Windows-1252. An empty return value means
    // success.
    EXPECT_EQ(view.loadText(write(QStringLiteral("a.txt"), "Gr\xFC\xDF"), false), QString());
    EXPECT_EQ(view.toPlainText(), QStringLiteral("Grüß"));
    // The flag asks for rich text. The first space after \b0 only ends the control word and the
    // second one is text, hence a single space in "Fett normal".
    EXPECT_EQ(view.loadText(write(QStringLiteral("b.rtf"), R"({\rtf1{\fonttbl{\f0 Arial;}}\b Fett\b0  normal})"), true),
              QString());
    EXPECT_EQ(view.toPlainText(), QStringLiteral("Fett normal"));
    EXPECT_FALSE(view.loadText(folder.filePath(QStringLiteral("missing.txt")), false).isEmpty());
}

TEST_F(PreviewViewsTest, APictureIsFittedNeverEnlargedAndFittedAgainOnResize)
{
    PicturePreview view;
    view.resize(200, 200);
    view.show();
    int loads = 0;
    // Wraps the real loader to count its calls. It passes no fit box, so the view holds the
    // picture in full size and can fit it again without going back to the file.
    view.setPictureLoader([&loads](const QString& path, QString& error) {
        ++loads;
        return z_GDIplus::LoadPictureFile(path, error);
    });
    const QColor red(255, 0, 0);
    ASSERT_EQ(view.loadPicture(picture(QStringLiteral("wide.png"), QSize(400, 100), red)), QString());
    QImage shown = view.grab().toImage();
    // The picture is drawn from the top left corner. Scaled by 0.5 it covers 200 × 50, so (195,
    // 45) is just inside its lower right corner and (100, 60) is below it.
    EXPECT_EQ(shown.pixelColor(195, 45), red);
    EXPECT_NE(shown.pixelColor(100, 60), red) << "400 x 100 into 200 x 200 is drawn 200 x 50";
    view.resize(100, 100);
    shown = view.grab().toImage();
    // Now the factor is 0.25 and the picture covers 100 × 25: (95, 20) is inside and (50, 30) is
    // below.
    EXPECT_EQ(shown.pixelColor(95, 20), red);
    EXPECT_NE(shown.pixelColor(50, 30), red);
    EXPECT_EQ(loads, 1) << "a resize draws again without loading";

    ASSERT_EQ(view.loadPicture(picture(QStringLiteral("small.png"), QSize(20, 10), red)), QString());
    shown = view.grab().toImage();
    EXPECT_EQ(shown.pixelColor(18, 8), red);
    EXPECT_NE(shown.pixelColor(22, 12), red) << "never enlarged";

    // A failed load must also drop the previous picture, or the view would show the old file under
    // the new name.
    EXPECT_FALSE(view.loadPicture(write(QStringLiteral("bad.jpg"), "not a picture")).isEmpty());
    EXPECT_TRUE(view.picLoad().isNull());
}

// A second of a 440 Hz tone as 16-bit mono PCM in a WAV file.
QByteArray ToneWav()
{
    constexpr int rate = 8000;
    // 8000 samples of two bytes each make 16000 bytes. The peak of 8000 stays well inside the
    // 16-bit range, which ends at 32767.
    QByteArray samples;
    for (int i = 0; i < rate; ++i) {
        const auto value = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440 * i / rate));
        samples.append(reinterpret_cast<const char*>(&value), 2);
    }
    const auto le32 = [](uint32_t v) { v = qToLittleEndian(v); return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    const auto le16 = [](uint16_t v) { v = qToLittleEndian(v); return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    // The size after "RIFF" counts everything behind it: 4 bytes "WAVE", 24 for the format chunk
    // and 8 for the head of the data chunk make 36, plus 16000 of samples. The format chunk says
    // PCM, one channel, 8000 samples and 16000 bytes a second, 2 bytes per sample frame and 16
    // bits.
    return "RIFF" + le32(uint32_t(36 + samples.size())) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(rate)
           + le32(rate * 2) + le16(2) + le16(16) + "data" + le32(uint32_t(samples.size())) + samples;
}

TEST_F(PreviewViewsTest, TheMediaPlayerPlaysAWaveFileAndForgetsItWhenStopped)
{
    QString error;
    std::unique_ptr<MediaPreview> view(MakeMediaPreview(error));
    // Without a player there is nothing to test, so the test is skipped with the reason given.
    if (!view)
        GTEST_SKIP() << error.toStdString();
    const QString files[] = {write(QStringLiteral("ton.wav"), ToneWav()),
                             renamedToBytes(write(QStringLiteral("t.wav"), ToneWav()), "t\xf6n.wav")};
    for (const QString& file : files) {
        view->play(file);
        QMediaPlayer* player = view->player();
        // The duration becomes known only after the player has opened the file, which happens
        // through the event loop; the wait ends as soon as it arrives.
        EXPECT_TRUE(QTest::qWaitFor([player] { return player->duration() > 0; }, 10000))
            << "no decoder: " << player->errorString().toStdString();
        // 8000 samples at 8000 a second last 1000 ms; the margin allows for rounding by the
        // decoder.
        EXPECT_NEAR(double(player->duration()), 1000.0, 50.0);
        view->stop();
        EXPECT_EQ(player->playbackState(), QMediaPlayer::StoppedState);
        // Stopping must also take the source away, so that the player does not hold on to the
        // file.
        EXPECT_TRUE(player->source().isEmpty());
    }
}

// The pane as the result window shows it, for a look: text, rich text, a web page, a PDF and a
// picture, in German and English, saved as PNG files (in $ZORVEX_SCREENSHOT_DIR, else the temporary
// folder).
class PreviewPaneScreenshot : public PreviewViewsTest, public PreviewHost {
protected:
    // The preview asks its host for the file to show, so show() hands over a path by setting
    // m_path. The other host calls have no effect here.
    Row previewRow(bool) override { return {Row::File, m_path}; }
    void Report_ShowTumbnails() override {}
    void ForgetThumbnailGroup() override {}
    void focusGrid() override {}
    bool paneVisible() const override { return true; }
    void setPaneVisible(bool) override {}
    void invertPreviewCommand() override {}
    void setWaitCursor(bool) override {}

    QImage show(FilePreview& preview, PreviewPane& pane, const QString& path, const QString& name)
    {
        // Has to be set before the preview runs, because previewRow returns it.
        m_path = path;
        preview.Vorschau_Anzeigen(false);
        QTest::qWait(150);
        const QImage image = pane.grab().toImage();
        QString shots = qEnvironmentVariable("ZORVEX_SCREENSHOT_DIR");
        if (shots.isEmpty())
            shots = QDir::temp().filePath(QStringLiteral("zorvex-screenshots"));
        QDir().mkpath(shots);
        EXPECT_TRUE(image.save(QDir(shots).filePath(QStringLiteral("preview-%1.png").arg(name))));
        return image;
    }
    static int Colours(const QImage& image)
    {
        // Looks at every third pixel in both directions and counts the different values. It tells
        // a drawn page from an empty one: smoothed text alone brings many shades, while a blank
        // view has very few.
        QSet<QRgb> seen;
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                seen.insert(image.pixel(x, y));
        return seen.size();
    }

    QString m_path;
};

TEST_F(PreviewPaneScreenshot, EveryKindOfFile)
{
    PreviewPane pane;
    pane.resize(420, 360);
    pane.show();
    // The pane is declared first and so outlives the preview that works on its views.
    FilePreview preview(*this, pane.views());
    // Set by hand instead of from the default lists. docx belongs to the browser here, and none of
    // these three strings holds xyz, which serves as the unknown kind below.
    preview.PreviewExtensionString.Text = QStringLiteral("/txt/rtf/");
    preview.PreviewExtensionString.Browser = QStringLiteral("/html/pdf/docx/");
    preview.PreviewExtensionString.Picture = QStringLiteral("/png/");
    const QString text = write(QStringLiteral("notes.txt"), "Einkaufsliste\n- Äpfel\n- Brot\n- Käse\n");
    const QString rtf = write(QStringLiteral("brief.rtf"),
                              R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}{\colortbl;\red200\green0\blue0;})"
                              R"({\fs36\b Sehr geehrte Damen und Herren,}\par\par )"
                              R"(dies ist ein {\i formatierter} Brief mit {\cf1 roter} Schrift.\par})");
    const QString html = write(QStringLiteral("seite.html"),
                               "<html><body><h1>Urlaub 2024</h1><p>Ein <b>Bericht</b> mit Liste:</p>"
                               "<ul><li>Strand</li><li>Berge</li></ul><script>alert(1)</script></body></html>");
    const QString pdfFile = pdf(QStringLiteral("rechnung.pdf"), QStringLiteral("Rechnung Nr. 42"));
    QImage photo(640, 400, QImage::Format_RGB32);
    QPainter painter(&photo);
    painter.fillRect(photo.rect(), QColor(90, 160, 230));
    painter.fillRect(QRect(0, 280, 640, 120), QColor(60, 140, 60));
    painter.setBrush(QColor(250, 220, 40));
    painter.drawEllipse(QPoint(500, 90), 50, 50);
    // The painter must let go of the image before it is saved, as it would otherwise still be
    // active on it.
    painter.end();
    const QString png = folder.filePath(QStringLiteral("foto.png"));
    ASSERT_TRUE(photo.save(png));

    EXPECT_TRUE(show(preview, pane, text, QStringLiteral("text")).pixelColor(2, 2) == Qt::white);
    EXPECT_GT(Colours(show(preview, pane, rtf, QStringLiteral("rtf"))), 4);
    EXPECT_GT(Colours(show(preview, pane, html, QStringLiteral("html"))), 4);
    EXPECT_EQ(pane.currentWidget(), pane.WebBrowser1);
    EXPECT_GT(Colours(show(preview, pane, pdfFile, QStringLiteral("pdf"))), 4);
    const QImage picture = show(preview, pane, png, QStringLiteral("picture"));
    // The point lies in the flat upper area, far from the circle and the lower band, so scaling
    // cannot mix in another colour.
    EXPECT_EQ(picture.pixelColor(10, 10), QColor(90, 160, 230));
    show(preview, pane, write(QStringLiteral("tabelle.docx"), "PK"), QStringLiteral("office"));
    show(preview, pane, write(QStringLiteral("daten.xyz"), "?"), QStringLiteral("unknown"));
    // None of the seven files, including the one that cannot be displayed and the unknown one, may
    // lead to a report.
    EXPECT_TRUE(reports.isEmpty());
}

}  // namespace
