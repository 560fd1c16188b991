#include "formats/csv/CsvRows.h"

#include "text/Windows1252.h"

#include <algorithm>
#include <utility>

namespace wq {

namespace {

constexpr qint64 kBlockSize = 64 * 1024;

// Checks UTF-8 one block at a time, carrying an unfinished sequence over to the next block.
// Overlong forms, surrogates and values above U+10FFFF are invalid.
class Utf8Check {
public:
    bool feed(QByteArrayView bytes)
    {
        for (const char c : bytes) {
            if (!feed(uchar(c)))
                return false;
        }
        return true;
    }
    bool complete() const { return pending_ == 0; }

private:
    bool feed(uchar b)
    {
        if (pending_ > 0) {
            if (b < low_ || b > high_)
                return false;
            low_ = 0x80;
            high_ = 0xBF;
            --pending_;
            return true;
        }
        if (b < 0x80)
            return true;
        return startSequence(b);
    }

    bool startSequence(uchar b)
    {
        low_ = 0x80;
        high_ = 0xBF;
        if (b >= 0xC2 && b <= 0xDF)
            pending_ = 1;
        else if (b >= 0xE0 && b <= 0xEF)
            pending_ = 2;
        else if (b >= 0xF0 && b <= 0xF4)
            pending_ = 3;
        else
            return false;
        if (b == 0xE0)
            low_ = 0xA0; // overlong
        else if (b == 0xED)
            high_ = 0x9F; // surrogates
        else if (b == 0xF0)
            low_ = 0x90; // overlong
        else if (b == 0xF4)
            high_ = 0x8F; // above U+10FFFF
        return true;
    }

    int pending_ = 0;
    uchar low_ = 0x80;
    uchar high_ = 0xBF;
};

// Whether everything from the device's current position on is valid UTF-8.
std::optional<bool> restIsUtf8(QIODevice& device)
{
    Utf8Check check;
    QByteArray block;
    for (;;) {
        block.resize(kBlockSize);
        const qint64 got = device.read(block.data(), kBlockSize);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return check.complete();
        if (!check.feed(QByteArrayView(block.constData(), got)))
            return false;
    }
}

QStringConverter::Encoding converterEncoding(CsvEncoding encoding)
{
    switch (encoding) {
    case CsvEncoding::Utf16LittleEndian:
        return QStringConverter::Utf16LE;
    case CsvEncoding::Utf16BigEndian:
        return QStringConverter::Utf16BE;
    default:
        return QStringConverter::Utf8;
    }
}

// Most fields are one run of text, which then gets a text of its own size: room to grow would
// stay unused for as long as a caller keeps the field.
void appendToField(QString& field, QStringView run)
{
    if (field.isEmpty())
        field = run.toString();
    else if (!run.isEmpty()) // as after every closing quote
        field.append(run);
}

// How the splitter fills each kind of row. A list takes each field as a text of its own, which
// is built in `field`; leading fields are built in place, in the row's one text.
void startRow(QStringList& fields)
{
    fields.clear();
}

void startRow(CsvLeadingFields& fields)
{
    fields.text.clear(); // keeps its room for the next row
    fields.count = 0;
}

bool keepsNextField(const QStringList&)
{
    return true;
}

bool keepsNextField(const CsvLeadingFields& fields)
{
    return fields.count < CsvLeadingFields::kKept;
}

void appendRun(QStringList&, QString& field, QStringView run)
{
    appendToField(field, run);
}

void appendRun(CsvLeadingFields& fields, QString&, QStringView run)
{
    fields.text.append(run.utf16(), std::size_t(run.size()));
}

void addField(QStringList& fields, QString& field)
{
    fields.append(std::move(field));
    field = QString();
}

void addField(CsvLeadingFields& fields, QString&)
{
    if (fields.count < CsvLeadingFields::kKept)
        fields.ends[std::size_t(fields.count)] = qsizetype(fields.text.size());
    ++fields.count;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

std::optional<CsvTextStart> detectCsvEncoding(QIODevice& device)
{
    if (!device.seek(0))
        return std::nullopt;
    const QByteArray head = device.peek(3);
    CsvTextStart start;
    if (head.startsWith("\xFF\xFE")) {
        start = {CsvEncoding::Utf16LittleEndian, 2};
    } else if (head.startsWith("\xFE\xFF")) {
        start = {CsvEncoding::Utf16BigEndian, 2};
    } else if (head.startsWith("\xEF\xBB\xBF")) {
        start = {CsvEncoding::Utf8, 3};
    } else {
        const std::optional<bool> utf8 = restIsUtf8(device);
        if (!utf8)
            return std::nullopt;
        start.encoding = *utf8 ? CsvEncoding::Utf8 : CsvEncoding::Windows1252;
    }
    if (!device.seek(start.offset))
        return std::nullopt;
    return start;
}

CsvRowReader::CsvRowReader(QIODevice& device, CsvEncoding encoding)
    // The mark, if any, has been passed already: a U+FEFF in the text is a character of it.
    : device_(device), encoding_(encoding),
      decoder_(converterEncoding(encoding), QStringConverter::Flag::ConvertInitialBom)
{
}

bool CsvRowReader::refill()
{
    pos_ = 0;
    text_.clear();
    while (text_.isEmpty()) {
        bytes_.resize(kBlockSize);
        const qint64 got = device_.read(bytes_.data(), kBlockSize);
        if (got <= 0) {
            failed_ = got < 0;
            return false;
        }
        const QByteArrayView block(bytes_.constData(), got);
        text_ = encoding_ == CsvEncoding::Windows1252 ? fromWindows1252(block)
                                                      : QString(decoder_.decode(block));
    }
    return true;
}

qsizetype CsvRowReader::nextDelimiter(qsizetype from) const
{
    const QChar* data = text_.constData();
    const qsizetype size = text_.size();
    while (from < size) {
        const char16_t c = data[from].unicode();
        if (c == u',' || c == u'\n' || c == u'\r')
            break;
        ++from;
    }
    return from;
}

template <typename Row>
bool CsvRowReader::takeUnquoted(QString& field, bool keep, Row& row, State& state)
{
    const qsizetype end = nextDelimiter(pos_);
    if (keep)
        appendRun(row, field, QStringView(text_).sliced(pos_, end - pos_));
    pos_ = end;
    if (end == text_.size())
        return false; // the field goes on in the next block
    const QChar delimiter = text_[pos_++];
    addField(row, field);
    state = State::FieldStart;
    if (delimiter == u',')
        return false;
    skipLineFeed_ = delimiter == u'\r';
    return true;
}

template <typename Row>
void CsvRowReader::takeLeadingBlanks(QString& blanks, QString& field, bool keep, Row& row,
                                     State& state)
{
    const qsizetype start = pos_;
    while (pos_ < text_.size() && isBlank(text_[pos_]))
        ++pos_;
    if (pos_ == text_.size()) {
        blanks += QStringView(text_).sliced(start, pos_ - start); // they go on in the next block
        return;
    }
    state = State::Unquoted;
    if (text_[pos_] == u'"') {
        ++pos_;
        state = State::Quoted;
    } else if (blanks.isEmpty()) {
        pos_ = start; // read again, with the rest of the field
    } else if (keep) {
        blanks += QStringView(text_).sliced(start, pos_ - start);
        appendRun(row, field, blanks);
    }
    blanks.clear();
}

template <typename Row>
void CsvRowReader::takeQuoted(QString& field, bool keep, Row& row, State& state)
{
    qsizetype end = text_.indexOf(u'"', pos_);
    if (end < 0)
        end = text_.size();
    if (keep)
        appendRun(row, field, QStringView(text_).sliced(pos_, end - pos_));
    pos_ = end;
    if (end < text_.size()) {
        ++pos_;
        state = State::QuoteInQuoted;
    }
}

bool CsvRowReader::readRow(QStringList& fields)
{
    return readRowInto(fields);
}

bool CsvRowReader::readRow(CsvLeadingFields& fields)
{
    return readRowInto(fields);
}

template <typename Row>
bool CsvRowReader::readRowInto(Row& row)
{
    startRow(row);
    QString field;
    QString blanks; // at the start of the field, until what follows them shows whether they count
    bool keep = keepsNextField(row);
    State state = State::FieldStart;
    bool started = false;
    for (;;) {
        if (pos_ >= text_.size() && !refill()) {
            if (!started)
                return false;
            if (keep && !blanks.isEmpty())
                appendRun(row, field, blanks);
            addField(row, field);
            return true;
        }
        if (!started && skipLineFeed_) {
            skipLineFeed_ = false;
            if (text_[pos_] == u'\n') {
                ++pos_;
                continue;
            }
        }
        started = true;
        switch (state) {
        case State::FieldStart:
            if (text_[pos_] == u'"') {
                ++pos_;
                state = State::Quoted;
                break;
            }
            if (isBlank(text_[pos_])) {
                state = State::LeadingBlanks;
                break;
            }
            state = State::Unquoted;
            [[fallthrough]];
        case State::Unquoted:
            if (takeUnquoted(field, keep, row, state))
                return true;
            keep = keepsNextField(row);
            break;
        case State::LeadingBlanks:
            takeLeadingBlanks(blanks, field, keep, row, state);
            break;
        case State::Quoted:
            takeQuoted(field, keep, row, state);
            break;
        case State::QuoteInQuoted:
            if (text_[pos_] == u'"') {
                if (keep)
                    appendRun(row, field, u"\"");
                ++pos_;
                state = State::Quoted;
            } else {
                // Text after the closing quote belongs to the field up to the next delimiter.
                state = State::Unquoted;
            }
            break;
        }
    }
}

} // namespace wq
