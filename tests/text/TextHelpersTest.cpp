/*
 * Tests small, independent text functions: escaping for HTML, turning paths into links and back,
 * recognising web addresses, completing file paths and removing characters that XML forbids. Most
 * tests compare a table of inputs with exact results. The path test alone touches the disk, in a
 * temporary directory that goes away with the test.
 */
#include "text/TextHelpers.h"
#include "support/TemporaryFiles.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace wq {

namespace {

struct Case {
    QString input;
    QString expected;
};

} // namespace

TEST(TextHelpers, CharCodestoHTMLEscapesOnlyMarkup)
{
    // Entities already in the text are not recognised, so the ampersand of "&amp;" is escaped once
    // more. Quotes and letters outside ASCII stay as they are.
    const Case cases[] = {
        {QStringLiteral("A & B <C>"), QStringLiteral("A &amp; B &lt;C&gt;")},
        {QStringLiteral("say \"hi\" 'x'"), QStringLiteral("say \"hi\" 'x'")},
        {QStringLiteral("&amp;"), QStringLiteral("&amp;amp;")},
        {QStringLiteral("Zürich €"), QStringLiteral("Zürich €")},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CharCodestoHTML(c.input).toStdString(), c.expected.toStdString());
}

TEST(TextHelpers, LinksUseSlashesAndEncodeOnlyBlanks)
{
    const QString path = QStringLiteral("/srv/My Files/a%2Cb.jpg");
    EXPECT_EQ(PathToLink(path, false), QStringLiteral("/srv/My%20Files/a%2Cb.jpg"));
    EXPECT_EQ(PathToLink(path, true), path);

    // Only %20 is decoded; %2C and %21 stay, since they may be part of the real file name.
    const Case toPath[] = {
        {QStringLiteral("/srv/My%20Files/a%2Cb.jpg"), QStringLiteral("/srv/My Files/a%2Cb.jpg")},
        {QStringLiteral("http://host/x%20y%21"), QStringLiteral("http://host/x y%21")},
        {QStringLiteral("%20%20"), QStringLiteral("  ")},
    };
    for (const Case& c : toPath)
        EXPECT_EQ(LinkToPath(c.input).toStdString(), c.expected.toStdString());

    EXPECT_EQ(LinkToPath(PathToLink(path, false)), path);
}

TEST(TextHelpers, WebAddressesAreToldFromFileLinks)
{
    // The scheme must open the text and begin with an ASCII letter, but needs no slashes, as
    // mailto shows. One letter before the colon is a drive, file links are local in either case,
    // and "www" counts only with its dot and at the start.
    const struct {
        const char16_t* link;
        bool web;
    } cases[] = {
        {u"http://example.org/a b", true},
        {u"HTTPS://example.org", true},
        {u"ftp://host/x", true},
        {u"mailto:someone@example.org", true},
        {u"svn+ssh://host/repo", true},
        {u"www.uferlos-festival.de", true},
        {u"WwW.example.org/a.jpg", true},
        {u"file:///srv/a.jpg", false},
        {u"FILE://C:/a.jpg", false},
        {u"C:\\Pics\\a.jpg", false},
        {u"C:/Pics/a.jpg", false},
        {u"/srv/www.example.org/a.jpg", false},
        {u"wwwroot/a.jpg", false},
        {u"see http://example.org", false},
        {u"1http://example.org", false},
        {u"\u00E9t\u00E9://x", false},
        {u"", false},
    };
    for (const auto& c : cases) {
        const QString link = QString::fromUtf16(c.link);
        EXPECT_EQ(isWebAddress(link), c.web) << link.toStdString();
    }
}

TEST(TextHelpers, SwapAndTrimAtNul)
{
    QString a = QStringLiteral("first");
    QString b = QStringLiteral("second");
    SwapStrings(a, b);
    EXPECT_EQ(a, QStringLiteral("second"));
    EXPECT_EQ(b, QStringLiteral("first"));

    // The length of 13 covers eight characters, the NUL and four more. Without it the text would
    // already end at the NUL and there would be nothing to trim.
    EXPECT_EQ(TrimAtNul(QString::fromUtf16(u"name.gpx\0junk", 13)), QStringLiteral("name.gpx"));
    EXPECT_EQ(TrimAtNul(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_EQ(TrimAtNul(QString(QChar(0))), QString());
}

TEST(TextHelpers, FullStoredPathMakesAbsoluteAndKeepsTheTypedCase)
{
    // An empty path stays empty instead of becoming the current directory.
    EXPECT_EQ(FullStoredPath(QString()), QString());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = test::writeFile(dir.filePath(QStringLiteral("Points.gpx")), {});

    // The directory "sub" is never created, so the step back out of it has to be resolved in the
    // text, not by the file system.
    EXPECT_EQ(FullStoredPath(dir.path() + QStringLiteral("/sub/../Points.gpx")), file);
    EXPECT_EQ(FullStoredPath(dir.path() + QStringLiteral("/POINTS.GPX")),
              dir.path() + QStringLiteral("/POINTS.GPX"))
        << "a case-sensitive file system keeps the name as typed";
    // The file need not exist: a relative name is completed from the current directory.
    EXPECT_EQ(FullStoredPath(QStringLiteral("missing.gpx")),
              QDir::currentPath() + QStringLiteral("/missing.gpx"));
    EXPECT_EQ(FullStoredPath(QStringLiteral("/a/./b//c.gpx")), QStringLiteral("/a/b/c.gpx"));
}

TEST(TextHelpers, StripXmlForbiddenKeepsOnlyXmlCharacters)
{
    // The explicit length of 7 keeps the NUL and the "d" after it in the input. A complete
    // surrogate pair is a valid character and stays, but a half on its own is dropped, whether it
    // stands between letters or at the end.
    const Case cases[] = {
        {QString::fromUtf16(u"a\u0001b\u001Fc\0d", 7), QStringLiteral("abcd")},
        {QStringLiteral("tab\there\r\nline"), QStringLiteral("tab\there\r\nline")},
        {QString::fromUtf16(u"x\uFFFEy\uFFFFz\uFFFD"), QString::fromUtf16(u"xyz\uFFFD")},
        {QString::fromUtf16(u"ok \U0001F600"), QString::fromUtf16(u"ok \U0001F600")},
        {QStringList{QStringLiteral("a"), QString(QChar(0xD83D)), QStringLiteral("b"),
                     QString(QChar(0xDE00)), QStringLiteral("c")}.join(QString()),
         QStringLiteral("abc")},
        {QStringLiteral("end") + QChar(0xD83D), QStringLiteral("end")},
        {QStringLiteral("Zürich"), QStringLiteral("Zürich")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stripXmlForbidden(c.input), c.expected) << c.input.toStdString();
}

} // namespace wq
