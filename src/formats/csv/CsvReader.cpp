#include "formats/csv/CsvReader.h"

#include "context/WaypointOperations.h"
#include "formats/common/ReadingDocument.h"
#include "formats/csv/CsvRows.h"
#include "store/RecordMemory.h"
#include "text/CoordinateRange.h"
#include "text/CountedText.h"
#include "text/LiteralNumberText.h"
#include "text/NumberText.h"
#include "text/PhoneRecognition.h"
#include "text/TextBlocks.h"
#include "text/TextHelpers.h"

#include <QFile>
#include <memory>
#include <optional>

namespace wq {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");
// The number the delimited-text driver gave when a row was asked for a column the file lacks;
// users and old reports know the failure by it.
constexpr int kItemNotFound = 3265;
// The fewest bytes a row that gives a waypoint can take ("0,0,a" and a line end).
constexpr int kShortestWaypointRow = 6;

enum ErrorCode : int {
    kLatitudeError = 1,
    kLongitudeError = 2,
    kMissingInformation = 3,
    kDuplicateName = 4,
    kFileFailure = 6,
    // The file is empty, cannot be read or has columns this reader does not know; its message
    // says everything.
    kUnreadableFile = 7,
};

using ReadOutcome = std::optional<ReaderError>;

// The texts a row gives its waypoint, in the order they stand in the row; every other field is
// the blank record's, but for the speed its name may carry.
enum RowText : std::size_t { kLongitude, kLatitude, kName, kComment };
using RowTexts = std::array<QString, 4>;

// Speeds repeat from row to row (a file of speed cameras holds a handful of them), so the record
// field of the last one is kept and shared by the rows that repeat it, and a text that repeats it
// is known to be a number without reading it again. The usual speeds are held like literals,
// which records share without an atomic count each.
class SpeedTexts {
public:
    explicit SpeedTexts(QChar decimalSymbol) : decimalSymbol_(decimalSymbol) {}

    // The record field of the speed written as `speed`, formatted; null when `speed` is not a
    // number. Valid until the next call. (An empty text would match the null one kept at first.)
    const QVariant* formatted(QStringView speed)
    {
        if (speed.isEmpty() || speed != written_) {
            if (!readsAsNumber(speed, u'.'))
                return nullptr;
            written_ = speed.toString();
            QString text = formatLeadingNumber(speed, 0, decimalSymbol_);
            if (QString literal = literalNumberText(text); !literal.isNull())
                text = std::move(literal);
            field_ = text;
        }
        return &field_;
    }

private:
    QChar decimalSymbol_;
    QString written_;
    QVariant field_;
};

// The name as the record keeps it, before any "#": the trimmed field without a speed after its
// first "@", which is then `speed`. Any other text after an "@" stays part of the name.
QStringView nameAndSpeed(QStringView field, const QVariant*& speed, SpeedTexts& speeds)
{
    const QStringView name = trimmedView(field);
    const qsizetype at = name.indexOf(u'@');
    if (at >= 0) {
        if (const QVariant* formatted = speeds.formatted(name.sliced(at + 1))) {
            speed = formatted;
            return name.first(at);
        }
    }
    return name;
}

// A variant holding a text, taking the text over. A copy would cost an atomic count on each side,
// and QVariant (Qt 6.4) has no constructor that moves a text in: the text is moved into a new
// variant holding an empty text. A variant keeps a text in its own storage, which Qt works out
// at compile time, so the text goes straight there; QVariant::setValue would first read the
// variant's type back and check it.
QVariant textVariant(QString&& text)
{
    static_assert(QVariant::Private::CanUseInternalSpace<QString>);
    QVariant variant{QString()};
    const QVariant::Private& stored = variant.data_ptr();
    const_cast<QString&>(stored.get<QString>()) = std::move(text);
    return variant;
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString missingInformationText(const RowTexts& row)
{
    return QStringLiteral("Found a entry in CSV without required info (name, lat or lon)")
           + kLineBreak + kLineBreak + QStringLiteral("Name=") + quoted(row[kName]) + kLineBreak
           + QStringLiteral("Latitude=") + quoted(row[kLatitude]) + kLineBreak
           + QStringLiteral("Longitude=") + quoted(row[kLongitude]);
}

// Where a row's texts are, by RowText; -1 for a text the file has no column for.
using Columns = std::array<qsizetype, 4>;
constexpr Columns kGarminColumns{0, 1, 2, 3};

// A first row that names its columns, as spreadsheets and other programs write one, in any
// letter case: the column of each text. Empty unless it names a longitude, latitude and name.
std::optional<Columns> namedColumns(const QStringList& row)
{
    static const std::array<QStringList, 4> spellings{
        QStringList{"longitude", "lon", "lng", "long"},
        QStringList{"latitude", "lat"},
        QStringList{"name", "title"},
        QStringList{"description", "desc", "comment", "comments", "cmt", "notes"},
    };
    Columns columns{-1, -1, -1, -1};
    for (qsizetype i = 0; i < row.size(); ++i) {
        const QString cell = row[i].trimmed().toLower();
        for (std::size_t text = 0; text < columns.size(); ++text) {
            if (columns[text] < 0 && spellings[text].contains(cell))
                columns[text] = i;
        }
    }
    if (columns[kLongitude] < 0 || columns[kLatitude] < 0 || columns[kName] < 0)
        return std::nullopt;
    return columns;
}

// The row's fields in those columns, as a row of the Garmin layout holds them: the fields up to
// the first column the row lacks.
void pickColumns(const QStringList& row, const Columns& columns, CsvLeadingFields& fields)
{
    fields.text.clear();
    fields.count = 0;
    for (qsizetype column : columns) {
        if (column < 0 || column >= row.size())
            break;
        const QString& field = row[column];
        fields.text.append(reinterpret_cast<const char16_t*>(field.constData()), std::size_t(field.size()));
        fields.ends[std::size_t(fields.count++)] = qsizetype(fields.text.size());
    }
}

QString unknownFirstRowText(const QStringList& row)
{
    constexpr qsizetype kShown = 200;
    const QString text = row.join(QLatin1Char(','));
    return QStringLiteral("Its first row is neither a waypoint (longitude, latitude, name) nor a row "
                          "of column names this program knows:")
           + kLineBreak + (text.size() > kShown ? text.first(kShown) + QStringLiteral("...") : text)
           + kLineBreak
           + QStringLiteral("Name the columns Longitude, Latitude, Name and Description in that row, "
                            "or remove it.");
}

// One pass over the file, adding a waypoint per usable row.
class CsvParse {
public:
    explicit CsvParse(AppContext& app) : app_(app), path_(app.document.FileName) {}

    ReadOutcome run()
    {
        if (app_.renameCounters.csv == 0)
            app_.renameCounters.csv = 2;
        QFile file(path_);
        if (!file.open(QIODevice::ReadOnly))
            return unreadable(file.errorString());
        const std::optional<CsvTextStart> start = detectCsvEncoding(file);
        if (!start)
            return unreadable(file.errorString());
        if (file.atEnd())
            return empty();
        app_.store.reserve(int(std::min<qint64>(
            kMaxWaypoints, app_.store.count() + file.size() / kShortestWaypointRow)));
        if (ReadOutcome failure = readRows(file, start->encoding))
            return failure;
        app_.document.Loaded = true;
        app_.document.Changed = true;
        return std::nullopt;
    }

private:
    ReadOutcome readRows(QFile& file, CsvEncoding encoding)
    {
        CsvRowReader rows(file, encoding);
        QStringList firstRow;
        if (rows.readRow(firstRow)) {
            if (ReadOutcome failure = readFrom(firstRow, rows))
                return failure;
        }
        if (rows.failed())
            return unreadable(file.errorString());
        if (!sawNameColumn_)
            return tooFewColumns();
        return std::nullopt;
    }

    // A first row that names its columns says where the texts are in the rows after it; any
    // other first row is read as the Garmin layout, unless it names columns this reader does not
    // know, which would make garbage of every row.
    ReadOutcome readFrom(const QStringList& firstRow, CsvRowReader& rows)
    {
        CsvLeadingFields fields;
        if (const std::optional<Columns> named = namedColumns(firstRow)) {
            sawNameColumn_ = true;
            QStringList row;
            while (rows.readRow(row)) {
                pickColumns(row, *named, fields);
                if (ReadOutcome failure = readRow(fields, false))
                    return failure;
            }
            return std::nullopt;
        }
        pickColumns(firstRow, kGarminColumns, fields);
        if (namesUnknownColumns(fields))
            return unreadable(unknownFirstRowText(firstRow));
        bool firstRowOfFile = true;
        do {
            sawNameColumn_ = sawNameColumn_ || fields.count >= 3;
            if (ReadOutcome failure = readRow(fields, firstRowOfFile))
                return failure;
            firstRowOfFile = false;
            // The next row's record memory is asked for before the row is split, which gives it
            // time to reach the cache.
            records_.prepare();
        } while (rows.readRow(fields));
        return std::nullopt;
    }

    // A row with a name column whose coordinates are words rather than numbers or blanks.
    bool namesUnknownColumns(const CsvLeadingFields& fields) const
    {
        const auto isWord = [this](QStringView field) {
            field = trimmedView(field);
            return !field.isEmpty() && !coordinate(field).isNumber;
        };
        return fields.count >= 3 && (isWord(fields.field(kLongitude)) || isWord(fields.field(kLatitude)));
    }

    // The coordinate in a field, formatted from the text, which gives the digits of the value
    // read, only sooner; the text is null for a field already in that format.
    FieldNumber coordinate(QStringView field) const
    {
        return readFieldNumber(field, 6, app_.decimalSymbol);
    }

    // An absent or empty field reads as missing, and so does a coordinate that is not a number:
    // such a row is passed over.
    ReadOutcome readRow(const CsvLeadingFields& fields, bool firstRow)
    {
        const QStringView longitudeField = fields.field(0);
        const QStringView latitudeField = fields.field(1);
        if (fields.count < 3 || fields.field(2).isEmpty())
            return std::nullopt;
        FieldNumber longitude = coordinate(longitudeField);
        FieldNumber latitude = coordinate(latitudeField);
        if (!longitude.isNumber || !latitude.isNumber)
            return std::nullopt;
        if (!longitudeInRange(longitude.value))
            return rangeFailure(firstRow, kLongitudeError, QStringLiteral("Encountered Longitude="),
                                longitudeField);
        if (!latitudeInRange(latitude.value))
            return rangeFailure(firstRow, kLatitudeError, QStringLiteral("Encountered Latitude="),
                                latitudeField);
        const QVariant* speed = nullptr;
        const QStringView name = nameAndSpeed(fields.field(2), speed, speeds_);
        RowTexts row = rowTexts(fields, name, std::move(longitude.text), std::move(latitude.text));
        if (row[kName].isEmpty())
            return driverFailure(kMissingInformation, missingInformationText(row));
        return add(row, speed);
    }

    // The texts of a row with usable coordinates, given its name and the coordinates' formatted
    // texts (null for a field already in the fixed format). The texts the row keeps as they
    // stand in its fields go into blocks shared with the rows around it. A row without a comment
    // field leaves its comment null.
    RowTexts rowTexts(const CsvLeadingFields& fields, QStringView name, QString&& longitude,
                      QString&& latitude)
    {
        RowTexts row = texts_.copy<4>({
            longitude.isNull() ? fields.field(0) : QStringView(),
            latitude.isNull() ? fields.field(1) : QStringView(),
            name,
            trimmedView(fields.field(3)),
        });
        if (!longitude.isNull())
            row[kLongitude] = std::move(longitude);
        if (!latitude.isNull())
            row[kLatitude] = std::move(latitude);
        row[kName] = markNumericName(std::move(row[kName]), app_.decimalSymbol);
        return row;
    }

    // A first row out of range is taken for a header and skipped.
    static ReadOutcome rangeFailure(bool firstRow, int code, const QString& what,
                                    QStringView field)
    {
        if (firstRow)
            return std::nullopt;
        return ReaderError{code, what + field.trimmed().toString()};
    }

    // A phone number in the comment, which then moves to the address when the user asks for it.
    void placeComment(WaypointRecord& waypoint) const
    {
        const Settings& settings = app_.settings;
        if (settings.AutoPhoneNumberRecognition && !waypoint.Description.isEmpty())
            FindPhoneNumber(waypoint.Description, waypoint.Phone,
                            PhoneSearch{settings.MinPhoneLen, settings.CustomPhoneSearch});
        if (settings.MoveCSVDescriptionToAddress)
            waypoint.StreetAddress1.swap(waypoint.Description);
    }

    // The row's waypoint, built where the store keeps it and taking the row's texts over: a
    // blank copied and then filled in costs more per row.
    std::unique_ptr<WaypointRecord> storedWaypoint(RowTexts& row, const QVariant* speed)
    {
        const WaypointRecord& blank = blank_;
        std::unique_ptr<WaypointRecord> waypoint = records_.build([&] { return WaypointRecord{
            .Latitude = textVariant(std::move(row[kLatitude])),
            .Longitude = textVariant(std::move(row[kLongitude])),
            .Elevation = blank.Elevation,
            .Name = std::move(row[kName]),
            .NodeColour = blank.NodeColour,
            .Selected = blank.Selected,
            .Description = std::move(row[kComment]),
            .Symbol = blank.Symbol,
            .StreetAddress1 = {},
            .StreetAddress2 = {},
            .City = {},
            .State = {},
            .Country = {},
            .PostalCode = {},
            .Phone = {},
            .Phone2 = {},
            .Fax = {},
            .Email = {},
            .Proximity = blank.Proximity,
            .Speed = speed ? *speed : blank.Speed,
            .Link = {},
        }; });
        placeComment(*waypoint);
        return waypoint;
    }

    ReadOutcome add(RowTexts& row, const QVariant* speed)
    {
        // Checked before adding, so the store never holds more than the count allows.
        if (app_.store.count() >= kMaxWaypoints)
            return ReaderError{kFileFailure, QStringLiteral("Overflow")};
        const WaypointStore::PreparedKey key = app_.store.prepareKey(row[kName]);
        // The add itself tells whether the name is taken: most names are not.
        std::unique_ptr<WaypointRecord> waypoint = storedWaypoint(row, speed);
        if (app_.store.append(waypoint, key) != WaypointStore::Result::Done) {
            if (ReadOutcome failure = addRenamed(std::move(*waypoint)))
                return failure;
        }
        DocumentState& doc = app_.document;
        doc.WaypointCount = qint16(app_.store.count());
        if (doc.WaypointCount % 10 == 0)
            app_.ui.processEvents();
        app_.view.setLoadingProgress(progressText_.withCount(doc.WaypointCount));
        doc.CurrentIndex = 1;
        return std::nullopt;
    }

    // The rare waypoint whose name is taken, renamed by the duplicate rule.
    ReadOutcome addRenamed(WaypointRecord record)
    {
        const bool nameFree = resolveDuplicateName(
            record, app_.duplicatePolicy(), app_.renameCounters.csv,
            [this](const QString& name) { return app_.store.contains(name); });
        if (!nameFree)
            return duplicateNameError(record.Name);
        app_.store.append(std::move(record));
        return std::nullopt;
    }

    // A failure the way the delimited-text driver reported it: the document is let go unless
    // merging, and the message names the file and the driver's number.
    ReadOutcome driverFailure(int number, const QString& description)
    {
        if (!app_.document.Merging)
            forgetFile(app_.document);
        app_.ui.message(MessageIcon::Critical, QStringLiteral("Error: ") + QString::number(number)
                                                   + QStringLiteral(" occurred, accessing ") + path_
                                                   + kLineBreak + description);
        if (number == kItemNotFound)
            return ReaderError{kFileFailure, QStringLiteral("ADO Error!")};
        return ReaderError{number, description};
    }

    ReadOutcome tooFewColumns()
    {
        return driverFailure(kItemNotFound,
                             QStringLiteral("The rows of this file have fewer than three columns.")
                                 + kLineBreak
                                 + QStringLiteral("(Check that this file can be loaded by POI Loader...")
                                 + kLineBreak
                                 + QStringLiteral("...its format is probably incorrect)"));
    }

    ReadOutcome unreadable(const QString& reason) const
    {
        return ReaderError{kUnreadableFile, QStringLiteral("Failed to read CSV file:") + kLineBreak
                                                 + quoted(path_) + kLineBreak + reason};
    }

    ReadOutcome empty() const
    {
        return ReaderError{kUnreadableFile, QStringLiteral("The CSV file is empty:") + kLineBreak
                                                 + quoted(path_) + kLineBreak
                                                 + QStringLiteral("There are no waypoints in it.")};
    }

    AppContext& app_;
    const QString path_;
    const WaypointRecord blank_ = blankWaypoint(app_.decimalSymbol); // red, selected, "Information"
    SpeedTexts speeds_{app_.decimalSymbol};
    RecordMemory records_;
    TextBlocks texts_;
    CountedText progressText_{u"Total Waypoints: "};
    bool sawNameColumn_ = false;
};

void report(AppContext& app, const QString& text)
{
    app.ui.message(MessageIcon::Critical, text);
}

} // namespace

bool OpenCSV(AppContext& app)
{
    if (!app.document.Merging) {
        emptyStore(app);
        setReadingControlsEnabled(app.view, false);
    }
    const ReadOutcome failure = CsvParse(app).run();
    if (!failure) {
        app.document.Loaded = true;
        app.view.setEnabled(Control::Merge, true);
        return true;
    }
    switch (failure->code) {
    case kLatitudeError:
    case kLongitudeError:
    case kMissingInformation:
        report(app, failure->description);
        settleAfterFailure(app, true);
        break;
    case kDuplicateName:
        report(app, duplicateNameRefusal(app, *failure));
        settleAfterFailure(app, false);
        break;
    case kFileFailure:
        report(app, failure->description + kLineBreak
                        + QStringLiteral("Examine this input file manually for errors..."));
        settleAfterFailure(app, false);
        break;
    default:
        report(app, failure->description);
        settleAfterFailure(app, false);
        break;
    }
    return false;
}

} // namespace wq
