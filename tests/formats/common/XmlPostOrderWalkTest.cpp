/*
 * Writes XML bytes to a file, runs walkXmlFile over it and compares what the Recorder noted or the
 * error that came back. An element is handed over when it ends, so children come before their
 * parent. The cases cover text and attributes, encodings, the position given for a fault, and a
 * handler that stops or throws.
 */
#include "formats/common/XmlPostOrderWalk.h"
#include "support/TemporaryFiles.h"
#include "support/Utf16.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <new>

namespace wq {
namespace {

// Writes down every element as it ends: its names, attributes and (for "text" and "b") text.
class Recorder : public XmlPostOrderHandler {
public:
    QStringList ended;
    QString encoding;
    // elementEnded lowers this before comparing it with 0: a start of 1 stops after the first
    // element, while -1 moves away from 0 and lets the walk go on.
    int stopAfter = -1; // stop handling after this many elements
    bool throwAtEnd = false;

    void declaration(QStringView declared) override { encoding = declared.toString(); }
    bool wantsText(QStringView name) const override { return name == u"text" || name == u"b"; }
    bool elementEnded(const XmlElementEnd& e) override
    {
        if (throwAtEnd)
            throw std::bad_alloc();
        // The three names are joined even when empty, so a root element reads "//root" and its
        // child "/root/text".
        QString line = QStringList{e.grandparentName.toString(), e.parentName.toString(),
                                   e.localName.toString()}.join(u'/');
        for (const XmlAttribute& a : e.attributes)
            line += QStringLiteral(" %1=%2").arg(a.name, a.value);
        // Null text marks an element whose text was not asked for; its line gets no brackets.
        if (!e.text.isNull())
            line += QStringLiteral(" [%1]").arg(e.text);
        ended << line;
        return --stopAfter != 0;
    }
};

class XmlPostOrderWalkTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Recorder recorder;

    std::optional<XmlParseError> walk(const QByteArray& bytes)
    {
        return walkXmlFile(test::writeFile(dir.filePath("file.xml"), bytes), recorder);
    }
};

TEST_F(XmlPostOrderWalkTest, HandsElementsOverWhenTheyEndWithLocalNamesAndTheirText)
{
    ASSERT_EQ(walk("<?xml version=\"1.0\"?>\n"
                   "<g:root xmlns:g=\"urn:g\" xmlns=\"urn:d\"><text g:kind=\"a\" id=\"1\">x<b>y</b>"
                   "<!-- no --><![CDATA[<z>]]></text><other>skipped</other></g:root>"),
              std::nullopt);

    // The text of b counts for the enclosing element too: x, y and the CDATA part are joined,
    // without the comment between them. Prefixes are dropped, and the namespace declarations are
    // not listed as attributes.
    EXPECT_EQ(recorder.ended, QStringList({"root/text/b [y]", "/root/text kind=a id=1 [xy<z>]",
                                           "/root/other", "//root"}));
}

QByteArray declared(const char* encoding)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>";
}

TEST_F(XmlPostOrderWalkTest, DecodesEveryEncodingTheDeclarationOrMarkNames)
{
    // A Cyrillic letter by reference, which every encoding carries.
    const QString text = QString::fromUtf8("Zoë €5 П");
    const QString utf16Document = "<?xml version=\"1.0\" encoding=\"UTF-16\"?><text>" + text + "</text>";
    // The same bytes read through three code pages: the parser knows the first, Qt the others.
    const QByteArray eightBit = "<text>Zo\xEB \xA4\x80 &#1055;</text>";
    // Byte A4 is ¤ in ISO-8859-1 and Windows-1252 but € in ISO-8859-15. Byte 80 is € in
    // Windows-1252 and the control character U+0080 in the other two.
    const struct {
        const char* what;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"UTF-8", "<text>" + text.toUtf8() + "</text>", text},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + declared("UTF-8") + "<text>" + text.toUtf8() + "</text>", text},
        {"UTF-16LE", test::utf16WithMark(utf16Document, QSysInfo::LittleEndian), text},
        {"UTF-16BE", test::utf16WithMark(utf16Document, QSysInfo::BigEndian), text},
        {"ISO-8859-1", declared("ISO-8859-1") + eightBit, QString::fromUtf8("Zoë ¤\u0080 П")},
        {"ISO-8859-15", declared("ISO-8859-15") + eightBit, QString::fromUtf8("Zoë €\u0080 П")},
        {"Windows-1252", declared("Windows-1252") + eightBit, QString::fromUtf8("Zoë ¤€ П")},
        {"windows-1252", declared("windows-1252") + eightBit, QString::fromUtf8("Zoë ¤€ П")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.ended.clear();

        const std::optional<XmlParseError> error = walk(c.bytes);

        // The streamed text is evaluated on failure alone, when error does hold a value.
        ASSERT_EQ(error, std::nullopt) << error->reason.toStdString();
        EXPECT_EQ(recorder.ended, QStringList("//text [" + c.expected + "]"));
    }
    EXPECT_EQ(recorder.encoding, "windows-1252");
}

TEST_F(XmlPostOrderWalkTest, RefusesEncodingsItCannotDecode)
{
    // 82 A0 is a valid Shift_JIS character, yet that encoding is refused just like a made-up name.
    for (const char* encoding : {"Shift_JIS", "no-such-encoding"}) {
        SCOPED_TRACE(encoding);
        const std::optional<XmlParseError> error = walk(declared(encoding) + "<text>\x82\xA0</text>");
        ASSERT_NE(error, std::nullopt);
        EXPECT_EQ(error->reason, "Unknown encoding.");
        EXPECT_TRUE(recorder.ended.isEmpty());
    }
}

TEST_F(XmlPostOrderWalkTest, ReportsWhereTheFaultIsInTheFilesOwnCharacters)
{
    // Characters of several bytes before the fault, in its line and on the lines before it.
    const QString lines = QString::fromUtf8("\r\n<root>\r\n<text>é€</text>\r\n <b>Zoë €</c>\r\n</root>\r\n");
    const struct {
        const char* what;
        QByteArray declaration;
        QByteArray bytes;
    } cases[] = {
        {"Windows-1252", declared("Windows-1252"),
         "\r\n<root>\r\n<text>\xE9\x80</text>\r\n <b>Zo\xEB \x80</c>\r\n</root>\r\n"},
        {"UTF-8", declared("UTF-8"), lines.toUtf8()},
        {"UTF-16", declared("UTF-16"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<XmlParseError> error =
            walk(c.bytes.isEmpty() ? test::utf16WithMark(c.declaration + lines, QSysInfo::LittleEndian)
                                   : c.declaration + c.bytes);

        ASSERT_NE(error, std::nullopt);
        EXPECT_EQ(error->code, 7);
        EXPECT_EQ(error->reason, "Mismatched tag.");
        EXPECT_EQ(error->line, 4);
        // Counted from 1 in characters: a space, three for the start tag, five for "Zoë €" and two
        // for the opening of the end tag put its name at 12.
        EXPECT_EQ(error->column, 12) << "the name in the end tag";
        // After the declaration come 2 for its line end, 8 for the root line, 17 for the text line
        // and 12 in the faulty line. In the text line é and € count as one each, though together
        // they take five bytes in UTF-8.
        EXPECT_EQ(error->offset, c.declaration.size() + 2 + 8 + 17 + 12);
        EXPECT_EQ(error->sourceText, QString::fromUtf8(" <b>Zoë €</c>"));
        EXPECT_EQ(error->url, dir.filePath("file.xml"));
    }
}

TEST_F(XmlPostOrderWalkTest, AStoppedHandlerHearsNoMoreButTheRestIsStillChecked)
{
    recorder.stopAfter = 1;
    const QByteArray first = "<root><text>1</text><text>2</text>";

    EXPECT_EQ(walk(first + "</root>"), std::nullopt);
    EXPECT_EQ(recorder.ended, QStringList("/root/text [1]"));

    const std::optional<XmlParseError> error = walk(first + "</wrong>");
    ASSERT_NE(error, std::nullopt);
    EXPECT_EQ(error->reason, "Mismatched tag.");
}

TEST_F(XmlPostOrderWalkTest, AHandlersExceptionReachesTheCaller)
{
    recorder.throwAtEnd = true;
    // The exception must come out as thrown, not as an XmlParseError.
    EXPECT_THROW(walk("<root><text>1</text></root>"), std::bad_alloc);
}

} // namespace
} // namespace wq
