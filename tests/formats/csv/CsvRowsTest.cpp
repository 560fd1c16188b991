/*
 * Feeds byte strings held in memory to the CSV row reader and checks the encoding found, the
 * fields of each row and where rows end. The text takes one path: the encoding is detected on a
 * buffer, the same buffer goes to a reader set to that encoding, and rows are pulled until none is
 * left. The splitting tests go through rowsOf, which reads the bytes twice, once for all fields
 * and once for the leading ones, and compares the results, so a case added there covers both kinds
 * of row.
 */
#include "formats/csv/CsvRows.h"
#include "support/Utf16.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace wq {

namespace {

std::optional<CsvTextStart> detect(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return detectCsvEncoding(buffer);
}

// Reads every row of `bytes` into a `Row` and hands it to `take`.
template <typename Row, typename Take>
void readEveryRow(const QByteArray& bytes, Take&& take)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const std::optional<CsvTextStart> start = detectCsvEncoding(buffer);
    // The buffer is handed on as detection left it, with no seek in between. The marked texts in
    // TextIsDecodedInItsEncoding show that the mark still does not turn up in the first field.
    CsvRowReader reader(buffer, start->encoding);
    // One row object serves the whole loop and is filled again by each readRow, so `take` has to
    // copy what it wants to keep.
    Row row;
    while (reader.readRow(row))
        take(row);
    // A false from readRow ends the loop both at the end of the text and on an error; this check
    // tells the two apart.
    EXPECT_FALSE(reader.failed());
}

// Every row of `bytes`, all its fields.
QList<QStringList> allFieldsOf(const QByteArray& bytes)
{
    QList<QStringList> rows;
    readEveryRow<QStringList>(bytes, [&rows](const QStringList& fields) { rows << fields; });
    return rows;
}

// A row as the CSV reader sees it: its leading fields, copied while they were valid, and how
// many fields it has.
struct LeadingRow {
    qsizetype count = 0;
    std::array<QString, CsvLeadingFields::kKept> kept;
};

QList<LeadingRow> leadingFieldsOf(const QByteArray& bytes)
{
    QList<LeadingRow> rows;
    readEveryRow<CsvLeadingFields>(bytes, [&rows](const CsvLeadingFields& fields) {
        // The count is that of the whole row, while the loop asks for kKept fields even when the
        // row has fewer. Missing ones come back as null strings, which rowsOf relies on. toString
        // makes the copy that outlives the next readRow.
        LeadingRow row{fields.count, {}};
        for (qsizetype k = 0; k < CsvLeadingFields::kKept; ++k)
            row.kept[std::size_t(k)] = fields.field(k).toString();
        rows << row;
    });
    return rows;
}

// Every row of `bytes`; checks on the way that the leading fields are the first of all fields.
QList<QStringList> rowsOf(const QByteArray& bytes)
{
    const QList<QStringList> rows = allFieldsOf(bytes);
    const QList<LeadingRow> leading = leadingFieldsOf(bytes);
    EXPECT_EQ(leading.size(), rows.size());
    // The size check above does not stop the function, so the smaller size keeps the index inside
    // both lists.
    for (qsizetype i = 0; i < std::min(rows.size(), leading.size()); ++i) {
        EXPECT_EQ(leading[i].count, rows[i].size()) << "row " << i;
        for (qsizetype k = 0; k < CsvLeadingFields::kKept; ++k) {
            const QString expected = k < rows[i].size() ? rows[i][k] : QString();
            const QString& field = leading[i].kept[std::size_t(k)];
            EXPECT_EQ(field, expected) << "row " << i << " field " << k;
            // QString treats null and empty as equal, so the comparison above cannot tell a
            // missing field from an empty one. With "a,\n" the second field is there but empty,
            // while the third is missing and must be null.
            EXPECT_EQ(field.isNull(), expected.isNull()) << "row " << i << " field " << k;
        }
    }
    return rows;
}

struct SplitCase {
    const char* label;
    QByteArray text;
    QList<QStringList> rows;
};

} // namespace

TEST(CsvRowsTest, SplitsRowsAndFields)
{
    // A line break ends a row and does not open another, so "a\n" is one row, yet an empty line
    // between two breaks is a row with one empty field. In the case with blanks and tabs, the
    // blank and tab before the first quote go, the comma inside the quotes stays, and the blank
    // after the closing quote is kept, which gives "a, b ".
    const std::vector<SplitCase> cases = {
        {"empty text", "", {}},
        {"final line break ends the row", "1,2,A\n", {{"1", "2", "A"}}},
        {"no final line break", "1,2,A", {{"1", "2", "A"}}},
        {"CR LF, LF and CR", "a\r\nb\nc\rd", {{"a"}, {"b"}, {"c"}, {"d"}}},
        {"blank line is a row", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
        {"CR CR is two rows", "a\r\rb", {{"a"}, {""}, {"b"}}},
        {"empty fields", ",,\n", {{"", "", ""}}},
        {"trailing comma", "a,\n", {{"a", ""}}},
        {"quoted comma", "1,2,\"Smith, John\",x", {{"1", "2", "Smith, John", "x"}}},
        {"doubled quotes", "\"say \"\"hi\"\"\",b", {{"say \"hi\"", "b"}}},
        {"empty quoted field", "\"\",b", {{"", "b"}}},
        {"line breaks inside quotes", "\"a\r\nb\nc\",d\r\ne", {{"a\r\nb\nc", "d"}, {"e"}}},
        {"text after closing quote", "\"ab\"cd,e", {{"abcd", "e"}}},
        {"quote inside unquoted field", "ab\"c,d", {{"ab\"c", "d"}}},
        {"unterminated quote runs to the end", "1,\"open\n2,3\n", {{"1", "open\n2,3\n"}}},
        {"blanks around fields kept", " 1 , 2 ,A ", {{" 1 ", " 2 ", "A "}}},
        {"blanks before an opening quote dropped", "6.95,45.1,\"Name\", \"FRANCE vers ESPAGNE (10542)\"",
         {{"6.95", "45.1", "Name", "FRANCE vers ESPAGNE (10542)"}}},
        {"blanks and tabs before quotes, blanks after", " \t\"a, b\" ,\t\"\"\"c\"\"\"\n \"d\"",
         {{"a, b ", "\"c\""}, {"d"}}},
        {"blanks alone at the end", "a,  ", {{"a", "  "}}},
        {"quotes and line breaks after the fourth field", "1,2,A,B,\"x,\"\"y\r\nz\",C\nnext",
         {{"1", "2", "A", "B", "x,\"y\r\nz", "C"}, {"next"}}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(rowsOf(c.text), c.rows) << c.label;
}

TEST(CsvRowsTest, FieldsHoldNoRoomToGrow)
{
    // The reader keeps them for as long as the document.
    for (const QStringList& row : rowsOf("1.5,\"Town Hall, North\",plain\r\n")) {
        for (const QString& field : row)
            EXPECT_EQ(field.capacity(), field.size()) << field.toStdString();
    }
}

TEST(CsvRowsTest, RowsAndLineEndsSplitAcrossBlocksStayWhole)
{
    // Blocks are 64 KiB: a long field, a CR LF and a doubled quote each straddle a boundary.
    const QByteArray longField(70000, 'x');
    QByteArray text = "1,2," + longField + "\r\n";
    text += QByteArray(65536 * 2 - text.size() - 1, 'y') + "\r\n3,4,B\n";
    text += "\"" + QByteArray(65536 * 3 - text.size() - 2, 'q') + "\"\"z\",C\n";
    // Blanks before a quote and before plain text, each run cut by a boundary.
    text += QByteArray(65536 * 4 - text.size() - 2, 'r') + ",  \"D\",";
    text += QByteArray(65536 * 5 - text.size() - 2, 's') + ",  E\n";
    const QList<QStringList> rows = rowsOf(text);
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0].at(2).size(), 70000);
    // A CR and LF taken as two line ends would add a blank row here and break the count of five
    // above.
    EXPECT_EQ(rows[1].size(), 1);
    EXPECT_EQ(rows[2], QStringList({"3", "4", "B"}));
    EXPECT_TRUE(rows[3].at(0).endsWith("q\"z"));
    EXPECT_EQ(rows[3].at(1), "C");
    ASSERT_EQ(rows[4].size(), 4);
    EXPECT_EQ(rows[4].at(1), "D");
    EXPECT_EQ(rows[4].at(3), "  E");
}

TEST(CsvRowsTest, HugeRowsAreRead)
{
    QByteArray manyColumns;
    for (int i = 0; i < 10000; ++i)
        manyColumns += QByteArray::number(i) + ',';
    // Every number is followed by a comma, so the 10000 numbers leave an empty field at the end,
    // number 10001. The short row after it shows that nothing of the wide one lingers.
    const QList<QStringList> wide = rowsOf(manyColumns + "\n1,2,A\n");
    ASSERT_EQ(wide.size(), 2);
    EXPECT_EQ(wide[0].size(), 10001);
    EXPECT_EQ(wide[0].at(9999), "9999");

    const QList<QStringList> big = rowsOf("1,2,\"" + QByteArray(5 * 1024 * 1024, 'n') + "\",c\n");
    ASSERT_EQ(big.size(), 1);
    EXPECT_EQ(big[0].at(2).size(), 5 * 1024 * 1024);
    EXPECT_EQ(big[0].at(3), "c");
}

TEST(CsvRowsTest, EncodingFollowsTheMarkOrTheBytes)
{
    struct Case {
        const char* label;
        QByteArray bytes;
        CsvEncoding encoding;
        qint64 offset;
    };
    // A mark decides by itself, even before invalid bytes, and its length is the offset. Without
    // one, bytes that are not strictly valid UTF-8 fall back to Windows-1252: ED A0 80 would be
    // U+D800 and F4 90 80 80 would be U+110000, neither of which UTF-8 allows. The UTF-16 samples
    // give their length because they contain a NUL, which would otherwise end the literal.
    const std::vector<Case> cases = {
        {"UTF-16 LE mark", QByteArray("\xFF\xFE" "a\0", 4), CsvEncoding::Utf16LittleEndian, 2},
        {"UTF-16 BE mark", QByteArray("\xFE\xFF\0a", 4), CsvEncoding::Utf16BigEndian, 2},
        {"UTF-8 mark", "\xEF\xBB\xBF" "a", CsvEncoding::Utf8, 3},
        {"UTF-8 mark before invalid bytes", "\xEF\xBB\xBF\xE9", CsvEncoding::Utf8, 3},
        {"valid UTF-8", "Caf\xC3\xA9", CsvEncoding::Utf8, 0},
        {"plain ASCII", "a,b", CsvEncoding::Utf8, 0},
        {"empty", "", CsvEncoding::Utf8, 0},
        {"Windows-1252 byte", "Caf\xE9", CsvEncoding::Windows1252, 0},
        {"overlong form", "\xC0\xAF", CsvEncoding::Windows1252, 0},
        {"encoded surrogate", "\xED\xA0\x80", CsvEncoding::Windows1252, 0},
        {"sequence cut at the end", "ab\xE2\x82", CsvEncoding::Windows1252, 0},
        {"above U+10FFFF", "\xF4\x90\x80\x80", CsvEncoding::Windows1252, 0},
    };
    for (const Case& c : cases) {
        const std::optional<CsvTextStart> start = detect(c.bytes);
        ASSERT_TRUE(start) << c.label;
        EXPECT_EQ(start->encoding, c.encoding) << c.label;
        EXPECT_EQ(start->offset, c.offset) << c.label;
    }
}

TEST(CsvRowsTest, TextIsDecodedInItsEncoding)
{
    // The euro sign separates Windows-1252 from Latin-1: byte 80 is the euro in the first and a
    // control character in the second.
    const QString expected = QStringLiteral("Café €");
    const std::vector<std::pair<const char*, QByteArray>> files = {
        {"UTF-16 LE", test::utf16WithMark(expected + ",x", QSysInfo::LittleEndian)},
        {"UTF-16 BE", test::utf16WithMark(expected + ",x", QSysInfo::BigEndian)},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + expected.toUtf8() + ",x"},
        {"UTF-8", expected.toUtf8() + ",x"},
        {"Windows-1252", "Caf\xE9 \x80,x"},
    };
    for (const auto& [label, bytes] : files)
        EXPECT_EQ(rowsOf(bytes), QList<QStringList>({{expected, "x"}})) << label;
}

TEST(CsvRowsTest, NulBytesAreCharactersOfTheField)
{
    // The explicit length of 6 carries the bytes past the NUL into the array.
    const QList<QStringList> rows = rowsOf(QByteArray("a\0b,c\n", 6));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].at(0), QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b")));
}

} // namespace wq
