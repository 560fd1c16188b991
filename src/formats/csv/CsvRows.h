#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace wq {

enum class CsvEncoding { Utf8, Windows1252, Utf16LittleEndian, Utf16BigEndian };

struct CsvTextStart {
    CsvEncoding encoding = CsvEncoding::Utf8;
    qint64 offset = 0; // where the text begins, after any byte-order mark
};

// How the bytes of a CSV file read as text: a UTF-16 byte-order mark in either byte order or a
// UTF-8 one decides; without a mark the file is UTF-8 when all of it is valid UTF-8, otherwise
// Windows-1252. Leaves the device at the start of the text; gives nothing when reading fails.
std::optional<CsvTextStart> detectCsvEncoding(QIODevice& device);

// The first fields of a row, which is all a reader of a fixed layout needs: the fields after
// them are counted but never copied, however many a row has. The kept fields lie one after the
// other in one text, which every row reuses, so splitting a row allocates nothing.
struct CsvLeadingFields {
    static constexpr qsizetype kKept = 4;
    std::u16string text;                 // the kept fields, run together
    std::array<qsizetype, kKept> ends{}; // where each kept field ends in `text`
    qsizetype count = 0;                 // of all the row's fields

    // Field `i` (from 0), valid until the next row is read; null when the row has no such field.
    QStringView field(qsizetype i) const
    {
        if (i >= std::min(count, kKept))
            return {};
        const qsizetype start = i == 0 ? 0 : ends[std::size_t(i - 1)];
        return QStringView(text.data() + start, ends[std::size_t(i)] - start);
    }
};

// Splits comma-separated text into rows of fields, one row at a time: fields may be enclosed in
// double quotes, with doubled quotes and line breaks inside, and blanks before the opening quote
// are dropped; rows end at CR LF, LF or CR. A quote left open runs to the end of the text. Holds
// one row and one block of the file, never more.
class CsvRowReader {
public:
    // Reads `device` from its current position.
    CsvRowReader(QIODevice& device, CsvEncoding encoding);

    // The fields of the next row; false when the text has ended or reading failed.
    bool readRow(QStringList& fields);
    bool readRow(CsvLeadingFields& fields);
    bool failed() const { return failed_; }

private:
    enum class State { FieldStart, LeadingBlanks, Unquoted, Quoted, QuoteInQuoted };

    template <typename Row>
    bool readRowInto(Row& row);
    bool refill();
    qsizetype nextDelimiter(qsizetype from) const;
    // Takes an unquoted run into the row's current field when `keep`; gives true when it ended
    // the row.
    template <typename Row>
    bool takeUnquoted(QString& field, bool keep, Row& row, State& state);
    // Blanks before an opening quote are dropped; before anything else they belong to the field.
    template <typename Row>
    void takeLeadingBlanks(QString& blanks, QString& field, bool keep, Row& row, State& state);
    template <typename Row>
    void takeQuoted(QString& field, bool keep, Row& row, State& state);

    QIODevice& device_;
    CsvEncoding encoding_;
    QStringDecoder decoder_;
    QByteArray bytes_;
    QString text_;     // the decoded block being split
    qsizetype pos_ = 0;
    bool skipLineFeed_ = false; // the last row ended with CR: a LF right after it belongs to it
    bool failed_ = false;
};

} // namespace wq
