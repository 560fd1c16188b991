/*
 * Writes the selected waypoints as a GPX 1.1 file in Windows-1252 and tells the user how it went.
 * A first pass over the store counts the selection and finds its bounding box, because the
 * metadata that needs both stands ahead of the waypoints. After a possible question about
 * waypoints left out, the file writer lays out metadata and waypoints through a line buffer, which
 * escapes text and passes encoded blocks to the replacement file. Device rules work on a copy of
 * each record, so the store keeps its own values. Both passes must pick waypoints by the same
 * flag, or count, box and content would disagree.
 */
#include "formats/gpx/GpxWriter.h"

#include "context/Product.h"
#include "formats/common/SafeReplacement.h"
#include "formats/gpx/DeviceProfiles.h"
#include "text/NumberText.h"
#include "text/TextHelpers.h"
#include "text/Windows1252.h"

#include <QDir>

namespace wq {

namespace {

using namespace Qt::StringLiterals;

const QString kLineBreak = QStringLiteral("\r\n");

// Ends inside an open metadata element, which writeMetadata fills and closes. The encoding named
// here has to match the conversion in GpxLines::flush, or readers would misread every character
// above 0x7F.
constexpr auto kHeaderLines =
    "<?xml version=\"1.0\" encoding=\"Windows-1252\" standalone=\"no\" ?>\r\n"
    "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\""
    " xmlns:gpxx = \"http://www.garmin.com/xmlschemas/GpxExtensions/v3\""
    " creator=\"Wayquill Editor\" version=\"1.1\""
    " xmlns:xsi = \"http://www.w3.org/2001/XMLSchema-instance\""
    " xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd"
    " http://www.garmin.com/xmlschemas/GpxExtensions/v3"
    " http://www.garmin.com/xmlschemas/GpxExtensionsv3.xsd\">\r\n"
    "\r\n"
    "    <metadata>\r\n"_L1;

// Enough text per encoding step that a large file needs few of them, small enough to stay in
// the cache.
constexpr qsizetype kFlushThreshold = 32 * 1024;

QString partialSelectionQuestion()
{
    return QStringLiteral("Caution: Some Waypoints are NOT selected for output - proceeding may "
                          "result in data loss.\r\n\r\n"
                          "Are you sure you wish to write this data to file?");
}

// Shown after the metadata names a device: units list only some waypoints on their screens.
std::optional<QString> capacityNote(int selectedCount)
{
    // The larger limit is tested first, since a count above 500 is also above 50. So 501 gives the
    // long note, 500 and 51 give the short one, and 50 gives none.
    if (selectedCount > 500)
        return QStringLiteral("Currently only 500 waypoints are accessible in \"Favourites\"\r\n"
                              "Additionally, only the 50 nearest waypoints are displayed on the \r\n"
                              "Custom POI screen, although the rest will be present and functional.\r\n"
                              "You can use the \"Spell\" option to display them.");
    if (selectedCount > 50)
        return QStringLiteral("Only the 50 nearest waypoints are displayed on the Custom POI\r\n"
                              "screen, although the rest will be present and functional.\r\n"
                              "You can use the \"Spell\" option to display them.");
    return std::nullopt;
}

QString writtenMessage(int selectedCount, const QString& fileName, qint16 device)
{
    return QString::number(selectedCount) + QStringLiteral(" waypoint")
        + PluralSuffix(selectedCount, false) + QStringLiteral(" written to ") + fileName
        + kLineBreak + kLineBreak + QStringLiteral("(Target Device: ") + deviceShortName(device)
        + QLatin1Char(')');
}

// A numeric field as a number: the editor and the readers keep text in the locale's form, a
// reader may keep a number.
double fieldNumber(const QVariant& field, QChar decimalSymbol)
{
    // Text goes to a decimal point first, so that "51,5" in a comma locale is read as 51.5 and
    // does not stop at the comma.
    if (field.typeId() == QMetaType::QString)
        return leadingNumber(ToPointDecimal(field.toString(), decimalSymbol));
    // An unset field also ends here and counts as 0, so callers that test for 0 treat it as not
    // given.
    return field.toDouble();
}

// A numeric field as the file carries it, with "." as decimal separator.
QString fieldText(const QVariant& field, QChar decimalSymbol)
{
    if (field.typeId() == QMetaType::QString)
        return ToPointDecimal(field.toString(), decimalSymbol);
    return variantText(field);
}

// Formats with the locale's symbol and then converts, so the bounds reach the file with a point
// whatever the locale.
QString boundText(double value, QChar decimalSymbol)
{
    return ToPointDecimal(formatCoordinate(value, decimalSymbol), decimalSymbol);
}

// A box that starts inside out, with limits beyond any coordinate in degrees, so the first point
// sets all four sides. One waypoint at 51.5, -0.1 gives 51.5 for both latitudes and -0.1 for both
// longitudes. Before any widen call the values are not a real box and must not be written.
struct Bounds {
    double maxLatitude = -1000;
    double maxLongitude = -1000;
    double minLatitude = 1000;
    double minLongitude = 1000;

    void widen(double latitude, double longitude)
    {
        minLatitude = std::min(minLatitude, latitude);
        maxLatitude = std::max(maxLatitude, latitude);
        minLongitude = std::min(minLongitude, longitude);
        maxLongitude = std::max(maxLongitude, longitude);
    }
};

// The bounds mean something only while count is above 0.
struct Selection {
    int count = 0;
    Bounds bounds;
};

// The waypoints that will be written: how many, and the box around them.
Selection selectionOf(const WaypointStore& store, QChar decimalSymbol)
{
    Selection selection;
    store.forEach([&](const WaypointRecord& w) {
        // The same test as in GpxFileWriter::write; the two must stay alike.
        if (!w.Selected)
            return;
        ++selection.count;
        selection.bounds.widen(fieldNumber(w.Latitude, decimalSymbol),
                               fieldNumber(w.Longitude, decimalSymbol));
    });
    return selection;
}

// A path in the Windows form holds backslashes; it cannot be resolved here, only linked to.
bool isWindowsPath(const QString& link)
{
    return link.contains(u'\\');
}

// The link's file name alone when a file of that name lies beside the document, so the link
// keeps working when the folder moves; otherwise the link unchanged.
QString simpleLink(const QString& link, const QString& fileName, FileSystem& fileSystem)
{
    const qsizetype cut = link.lastIndexOf(QDir::separator());
    // A link without a separator is already bare, and one that ends in a separator has no file
    // name to cut out, so both stay whole. With "/" as separator, "/a/b/pic.jpg" gives "pic.jpg".
    const QString bare = cut < 0 || cut == link.size() - 1 ? link : link.mid(cut + 1);
    const qsizetype folderEnd = fileName.lastIndexOf(QDir::separator());
    // Without a folder in the document's name there is no place to look beside it.
    if (folderEnd < 0)
        return link;
    const Existence found = fileSystem.exists(fileName.left(folderEnd + 1) + bare);
    // A lookup that ends in an error counts as not found, which keeps the full link.
    return found.exists && !found.error ? bare : link;
}

// Picks the form of the link before it becomes an href. Web addresses leave first, so they are
// never treated as paths. The simple-link setting comes ahead of the Windows check, so with it on,
// paths in the Windows form go through simpleLink too.
QString linkAsWritten(const QString& link, const AppContext& app)
{
    if (isWebAddress(link))
        return link;
    if (app.settings.WriteSimpleLinks)
        return simpleLink(link, app.document.FileName, *app.fileSystem);
    if (isWindowsPath(link))
        return link;
    return FullStoredPath(link);
}

// The href of a link: a web address as it stands, a local absolute path as a file URL, any
// other path relative.
QString linkHref(const QString& link)
{
    if (isWebAddress(link))
        return link;
    // The Windows form is tested separately because QDir does not take "C:\pics\a.jpg" as absolute
    // on other systems.
    const bool localAbsolute = QDir::isAbsolutePath(link) || isWindowsPath(link);
    return (localAbsolute ? QStringLiteral("file://") : QString()) + PathToLink(link, false);
}

// A character that escaping, cleaning or composing would change, or that needs a closer look.
bool needsCare(char16_t c, bool inAttribute)
{
    // XML 1.0 allows only tab, line feed and carriage return below 0x20.
    if (c < 0x20)
        return c != u'\t' && c != u'\n' && c != u'\r';
    switch (c) {
    case u'&':
    case u'<':
    case u'>':
        return true;
    case u'"':
        return inAttribute;
    // This also catches text that composing would change: in "e" followed by U+0301 the accent is
    // not in the code page, so the whole text takes the careful path.
    default:
        // Surrogates, U+FFFE and U+FFFF are missing from the code page too.
        return c >= 0x80 && !inWindows1252(QChar(c));
    }
}

bool needsCare(QStringView text, bool inAttribute)
{
    for (const QChar c : text) {
        if (needsCare(c.unicode(), inAttribute))
            return true;
    }
    return false;
}

// Builds the file line by line and hands it to the output in Windows-1252, a block at a time, so
// the whole file is never held in memory. Characters the code page lacks go out as references.
class GpxLines {
public:
    // The spare 4096 characters are there because the size is checked only at line ends, so the
    // buffer can pass the threshold by the length of a line.
    explicit GpxLines(OutputFile& file) : file_(file) { text_.reserve(kFlushThreshold + 4096); }

    // Goes out unescaped, so it is for markup and fixed words only; waypoint values belong in the
    // other put methods.
    void put(QLatin1StringView literal) { text_.append(literal); }
    // Text as XML character data, composed and without the characters XML does not allow.
    void putText(QStringView text) { putEscaped(text, false, true); }
    // The same inside a double-quoted attribute value.
    void putAttribute(QStringView text) { putEscaped(text, true, true); }
    // A link as an attribute value: it names its file or page character for character, so it
    // is not composed.
    void putLink(QStringView link) { putEscaped(link, true, false); }

    // The only place where a full buffer is sent on. Whatever follows the last block waits for an
    // explicit flush.
    void endLine()
    {
        text_.append(kLineBreak);
        if (text_.size() >= kFlushThreshold)
            flush();
    }

    void line(QLatin1StringView literal)
    {
        put(literal);
        endLine();
    }

    void element(QLatin1StringView open, QStringView value, QLatin1StringView close)
    {
        put(open);
        putText(value);
        put(close);
        endLine();
    }

    // Called after a finished line, so a surrogate pair is never split between two conversions.
    // resize(0) empties the text but keeps its memory for the next block.
    void flush()
    {
        file_.write(toWindows1252Xml(text_));
        text_.resize(0);
    }

    bool failed() const { return file_.failed(); }

private:
    void putEscaped(QStringView text, bool inAttribute, bool compose)
    {
        // The quick way for ordinary text. needsCare has to flag every character that the steps
        // below would alter, or it would reach the file raw.
        if (!needsCare(text, inAttribute)) {
            text_.append(text);
            return;
        }
        // The order counts: forbidden characters go first, composing works on plain text, and
        // escaping comes after both so that it sees the final characters.
        QString clean = stripXmlForbidden(text);
        if (compose)
            clean = composedText(clean);
        clean = CharCodestoHTML(clean);
        // Done after the general escaping, which would otherwise escape the "&" of "&quot;" again.
        if (inAttribute)
            clean.replace(u'"', QStringLiteral("&quot;"));
        text_.append(clean);
    }

    OutputFile& file_;
    QString text_;
};

// One call's writing: the layout of the file and the device steps on each waypoint.
class GpxFileWriter {
public:
    // Keeps references to the app and the selection, so both must outlive the writer. The time is
    // taken once here, which gives the metadata and all waypoints the same stamp in UTC.
    GpxFileWriter(AppContext& app, const Selection& selection)
        : app_(app), selection_(selection), device_(app.settings.TargetDevice),
          decimalSymbol_(app.decimalSymbol),
          time_(app.clock().toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"))),
          options_{app.settings.PadWayPointNames, app.settings.DescriptionOnPage2,
                   app.settings.Page1MoreText, app.placeholderImagePath}
    {
    }

    void write(OutputFile& file)
    {
        GpxLines lines(file);
        writeMetadata(lines);
        app_.store.forEach([&](const WaypointRecord& w) {
            // After a write failure the remaining waypoints are passed over, as the callback has
            // no way to end the loop.
            if (w.Selected && !lines.failed())
                writeWaypoint(lines, w);
        });
        lines.line("</gpx>"_L1);
        // Sends the last, partly filled block; without it the end of the file would be missing.
        lines.flush();
    }

private:
    // GPX 1.1 fixes the order of the children: desc, link, time, bounds. New elements have to go
    // in at their place in that sequence.
    void writeMetadata(GpxLines& lines)
    {
        lines.put(kHeaderLines);
        // Device 0 gets neither the description nor the capacity note.
        if (device_ != 0) {
            lines.put("        <desc>TargetDevice="_L1);
            lines.putText(QString::number(device_) + QStringLiteral(" (") + deviceLongName(device_)
                          + QStringLiteral(") generated by Wayquill Editor V") + productVersion());
            lines.line("</desc>"_L1);
            if (const std::optional<QString> note = capacityNote(selection_.count))
                app_.ui.message(MessageIcon::Information, *note);
        }
        lines.put("        <link href=\""_L1);
        lines.putAttribute(kProductWebAddress);
        lines.line("\">"_L1);
        lines.line("            <text>Specialised editor for Garmin Automotive units.</text>"_L1);
        lines.line("        </link>"_L1);
        lines.element("        <time>"_L1, time_, "</time>"_L1);
        // With nothing selected the box still holds its starting values of 1000 and -1000, so no
        // bounds are written.
        if (selection_.count > 0)
            writeBounds(lines);
        lines.line("    </metadata>"_L1);
        lines.endLine();
    }

    void writeBounds(GpxLines& lines)
    {
        const Bounds& b = selection_.bounds;
        lines.put("         <bounds maxlat=\""_L1);
        lines.putAttribute(boundText(b.maxLatitude, decimalSymbol_));
        lines.put("\" maxlon=\""_L1);
        lines.putAttribute(boundText(b.maxLongitude, decimalSymbol_));
        lines.put("\" minlat=\""_L1);
        lines.putAttribute(boundText(b.minLatitude, decimalSymbol_));
        lines.put("\" minlon=\""_L1);
        lines.putAttribute(boundText(b.minLongitude, decimalSymbol_));
        lines.line("\"/>"_L1);
        lines.endLine();
    }

    // The name as the unit gets it: without the "#" the readers put before numbers, padded for
    // the device, with the speed alert after "@".
    QString preparedName(const WaypointRecord& r) const
    {
        QString name = r.Name;
        // The length test keeps a name that is just "#".
        if (name.size() > 1 && name.startsWith(u'#'))
            name.remove(0, 1);
        padNameForDevice(name, device_, options_);
        // Added after the padding so that the alert ends the name: "#12" with speed 30 loses its
        // "#", is padded as the device asks, then gets "@30". A speed of 0 adds nothing.
        if (fieldNumber(r.Speed, decimalSymbol_) != 0)
            name += u'@' + fieldText(r.Speed, decimalSymbol_);
        return name;
    }

    // Takes the record by value, because the device exchange changes it and the store must not.
    // The children follow the order GPX 1.1 sets: ele, time, name, cmt, desc, link, sym,
    // extensions.
    void writeWaypoint(GpxLines& lines, WaypointRecord r)
    {
        // Comes before anything is read from the record, so the name and all elements below show
        // the exchanged fields.
        exchangeFieldsForDevice(r, device_);
        const QString name = preparedName(r);

        lines.endLine();
        lines.put("    <wpt lat=\""_L1);
        lines.putAttribute(fieldText(r.Latitude, decimalSymbol_));
        lines.put("\" lon=\""_L1);
        lines.putAttribute(fieldText(r.Longitude, decimalSymbol_));
        lines.line("\">"_L1);
        const QString elevation = fieldText(r.Elevation, decimalSymbol_);
        // The element must hold a number, so an empty elevation is written as 0.
        lines.element("        <ele>"_L1, elevation.isEmpty() ? u"0"_s : elevation, "</ele>"_L1);
        lines.element("        <time>"_L1, time_, "</time>"_L1);
        lines.element("        <name>"_L1, name, "</name>"_L1);

        // The device check stands left of the "&&" and so runs for every waypoint. With the flag
        // first it would be skipped once the caution had been shown.
        if (keepDescriptionOffFirstPage(r, device_, options_) && !descriptionCautionShown_) {
            descriptionCautionShown_ = true;
            app_.ui.message(MessageIcon::Information, descriptionCautionText(name));
        }
        if (!r.Description.isEmpty()) {
            if (app_.settings.DuplicateDescription)
                lines.element("        <cmt>"_L1, r.Description, "</cmt>"_L1);
            lines.element("        <desc>"_L1, r.Description, "</desc>"_L1);
        }
        if (!r.Link.isEmpty()) {
            lines.put("        <link href=\""_L1);
            lines.putLink(linkHref(linkAsWritten(r.Link, app_)));
            lines.line("\"/>"_L1);
        }
        lines.element("        <sym>"_L1, r.Symbol, "</sym>"_L1);
        writeExtensions(lines, r);
        lines.line("    </wpt>"_L1);
    }

    // Garmin's schema also fixes the order here: proximity, display mode, address, phone numbers.
    // The display mode is written for every waypoint, so the extension is never empty.
    void writeExtensions(GpxLines& lines, const WaypointRecord& r)
    {
        lines.line("        <extensions>"_L1);
        lines.line("            <gpxx:WaypointExtension>"_L1);
        // Tested as a number, so a field holding the text "0" is left out just like a numeric 0.
        if (fieldNumber(r.Proximity, decimalSymbol_) != 0)
            lines.element("                <gpxx:Proximity>"_L1, fieldText(r.Proximity, decimalSymbol_),
                          "</gpxx:Proximity>"_L1);
        lines.line("                <gpxx:DisplayMode>SymbolAndName</gpxx:DisplayMode>"_L1);
        writeAddress(lines, r);
        writePhone(lines, "Phone"_L1, r.Phone);
        writePhone(lines, "Phone2"_L1, r.Phone2);
        writePhone(lines, "Fax"_L1, r.Fax);
        writePhone(lines, "Email"_L1, r.Email);
        lines.line("            </gpxx:WaypointExtension>"_L1);
        lines.line("        </extensions>"_L1);
    }

    // The element name goes out as it is, in both tags, while the value is escaped.
    static void writeAddressLine(GpxLines& lines, QLatin1StringView element, const QString& value)
    {
        if (value.isEmpty())
            return;
        lines.put("                    <gpxx:"_L1);
        lines.put(element);
        lines.put(">"_L1);
        lines.putText(value);
        lines.put("</gpxx:"_L1);
        lines.put(element);
        lines.line(">"_L1);
    }

    static void writeAddress(GpxLines& lines, const WaypointRecord& r)
    {
        // Checked up front so that no empty Address element is written when all six fields are
        // blank.
        if (r.StreetAddress1.isEmpty() && r.StreetAddress2.isEmpty() && r.City.isEmpty()
            && r.State.isEmpty() && r.Country.isEmpty() && r.PostalCode.isEmpty())
            return;
        lines.line("                <gpxx:Address>"_L1);
        // Both street lines use the same element name, so only their order tells the first from
        // the second.
        writeAddressLine(lines, "StreetAddress"_L1, r.StreetAddress1);
        writeAddressLine(lines, "StreetAddress"_L1, r.StreetAddress2);
        writeAddressLine(lines, "City"_L1, r.City);
        writeAddressLine(lines, "State"_L1, r.State);
        writeAddressLine(lines, "Country"_L1, r.Country);
        writeAddressLine(lines, "PostalCode"_L1, r.PostalCode);
        lines.line("                </gpxx:Address>"_L1);
    }

    // Also carries the e-mail address, as a phone number whose category is "Email".
    static void writePhone(GpxLines& lines, QLatin1StringView category, const QString& value)
    {
        if (value.isEmpty())
            return;
        lines.put("                <gpxx:PhoneNumber Category=\""_L1);
        lines.put(category);
        lines.put("\">"_L1);
        lines.putText(value);
        lines.line("</gpxx:PhoneNumber>"_L1);
    }

    AppContext& app_;
    const Selection& selection_;
    const qint16 device_;
    const QChar decimalSymbol_;
    const QString time_;
    const DeviceWriteOptions options_;
    // Lives as long as the writer, so the caution appears at most once per file however many
    // waypoints call for it.
    bool descriptionCautionShown_ = false;
};

// Compares counts only. An empty store matches with 0 and is not questioned, while a filled store
// with nothing selected is.
bool confirmPartialSelection(AppContext& app, int selectedCount)
{
    if (selectedCount == app.store.count())
        return true;
    return app.ui.message(MessageIcon::Question, partialSelectionQuestion(), MessageButtons::YesNo)
        == Answer::Yes;
}

} // namespace

bool WriteGPX(AppContext& app)
{
    return writeGpxWithOutcome(app) == GpxWriteOutcome::Written;
}

// Counts, asks, writes, then reports. The selection is taken before the question and used again
// for the metadata and the final message, so the store must not change in between.
GpxWriteOutcome writeGpxWithOutcome(AppContext& app)
{
    const QString& fileName = app.document.FileName;
    const Selection selection = selectionOf(app.store, app.decimalSymbol);
    if (!confirmPartialSelection(app, selection.count))
        return GpxWriteOutcome::Declined;
    ReplacementOutcome outcome;
    {
        // The inner block ends the busy cursor before the result messages are shown.
        BusyCursor busy(app.ui);
        GpxFileWriter writer(app, selection);
        outcome = replaceWithNewFile(
            fileName, [&writer](OutputFile& file) { writer.write(file); }, app.ui, *app.fileSystem);
    }
    if (outcome.error)
        app.ui.message(MessageIcon::None, writeFailureMessage(outcome.messagePath, *outcome.error));
    // Covers endings that carry no error as well, such as a backup the user declined; those count
    // as Failed here, since Declined stands only for a No to the selection question.
    if (!outcome.succeeded())
        return GpxWriteOutcome::Failed;
    app.ui.message(MessageIcon::Information,
                   writtenMessage(selection.count, fileName, app.settings.TargetDevice));
    return GpxWriteOutcome::Written;
}

} // namespace wq
