#include "formats/gpx/GpxReader.h"

#include "context/Product.h"
#include "context/WaypointOperations.h"
#include "formats/common/ReadingDocument.h"
#include "formats/common/XmlPostOrderWalk.h"
#include "formats/gpx/DeviceProfiles.h"
#include "text/CoordinateRange.h"
#include "text/CountedText.h"
#include "text/NumberText.h"
#include "text/TextHelpers.h"
#include "text/Windows1252.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace wq {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr qsizetype kMaxDescriptionLength = 5650;

// The numbered errors the reader reports.
enum ReaderErrorNumber : int {
    kLatitudeError = 1,
    kLongitudeError = 2,
    kMissingInfoError = 3,
    kDuplicateNameError = 4,
    kNothingReadError = 5,
    kOverflowError = 6,
};

// Numbers of the failures outside the reader's own errors.
constexpr int kOutOfMemoryError = 7;
constexpr int kInternalError = 51;

struct PendingMessage {
    MessageIcon icon = MessageIcon::None;
    QString text;
};

// What one pass over the file found. None of it reaches the document until the whole file has
// proved well-formed.
struct GpxReading {
    explicit GpxReading(const AppContext& app) : waypoints(app) {}

    StagedWaypoints waypoints;
    std::vector<PendingMessage> messages; // in the order the walk raised them
    std::optional<ReaderError> error;     // the walk stopped handling here
    int renameCounter = 0;
    qint16 inputDevice = 0;
    bool changed = false;
    bool foreign = false;
};

QString foreignFileText(QStringView creator)
{
    return QStringLiteral("The selected file was not created by this program\r\n"
                          "so to prevent the potential loss of information, it\r\n"
                          "has been set READONLY. You must use the \"Save As...\"\r\n"
                          "function to store any changes you make.\r\n\r\n"
                          "(It was created by: ")
           + creator.toString() + u')';
}

QString previousVersionText()
{
    return QStringLiteral("This file was created with a previous version of Wayquill Editor\r\n\r\n"
                          "Please ensure your Target Device option is correctly set and then "
                          "re-save it");
}

QString missingInfoText(const WaypointRecord& r)
{
    return QStringLiteral("Found a <wpt> without required info (name, lat or lon)\r\n\r\n")
           + QStringLiteral("Name=\"") + r.Name + u'"' + kCrLf + QStringLiteral("Latitude=\"")
           + variantText(r.Latitude) + u'"' + kCrLf + QStringLiteral("Longitude=\"")
           + variantText(r.Longitude) + u'"';
}

// Whether a number in the file is its stored text as the writer puts it, "." standing for the
// locale's decimal symbol: a file in another form differs, a file read in another locale does not.
bool isWrittenForm(QStringView fileText, QStringView stored, QChar decimalSymbol)
{
    if (fileText.size() != stored.size())
        return false;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (fileText[i] != (stored[i] == decimalSymbol ? QChar(u'.') : stored[i]))
            return false;
    }
    return true;
}

// The elements the reader acts on, by local name.
enum class Tag {
    Gpx, Text, Name, Ele, Link, Sym, Cmt, Desc, PhoneNumber, Proximity,
    StreetAddress, City, State, Country, PostalCode, RoutePoint, Waypoint
};

std::optional<Tag> tagOf(QStringView localName)
{
    struct Entry {
        QStringView name;
        Tag tag;
    };
    // Asked twice for every element of the file: a short scan beats hashing the name.
    static constexpr Entry kTags[] = {
        {u"gpx", Tag::Gpx},
        {u"text", Tag::Text},
        {u"name", Tag::Name},
        {u"ele", Tag::Ele},
        {u"link", Tag::Link},
        {u"sym", Tag::Sym},
        {u"cmt", Tag::Cmt},
        {u"desc", Tag::Desc},
        {u"PhoneNumber", Tag::PhoneNumber},
        {u"Proximity", Tag::Proximity},
        {u"StreetAddress", Tag::StreetAddress},
        {u"City", Tag::City},
        {u"State", Tag::State},
        {u"Country", Tag::Country},
        {u"PostalCode", Tag::PostalCode},
        {u"rtept", Tag::RoutePoint},
        {u"wpt", Tag::Waypoint},
    };
    for (const Entry& entry : kTags) {
        if (entry.name.size() == localName.size() && entry.name.front() == localName.front()
            && entry.name == localName)
            return entry.tag;
    }
    return std::nullopt;
}

bool isPointElement(QStringView name)
{
    return name == u"wpt" || name == u"rtept";
}

// Files not declared Windows-1252 may carry the code page's bytes 128 to 159 as the control
// characters of the same value; they stand for the code page's characters.
QString withWindows1252Controls(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        const char16_t code = c.unicode();
        result += (code >= 128 && code <= 159) ? windows1252Char(uchar(code)) : c;
    }
    return result;
}

// Device codes are 16-bit; the default rounding mode rounds half to even. A number beyond the
// range keeps its sign at the range's end, a code no device has.
qint16 deviceCodeOf(double value)
{
    return qint16(std::clamp(std::nearbyint(value), -32768.0, 32767.0));
}

// Walks the file's elements as they end and collects what the reader finds in a GpxReading.
// Reads the application's settings and store but changes neither; it only reports progress.
class GpxWalker : public XmlPostOrderHandler {
public:
    GpxWalker(AppContext& app, GpxReading& reading)
        : app_(app), reading_(reading),
          baseCount_(app.document.Merging ? app.document.WaypointCount : 0),
          undoOptions_{app.settings.Page1MoreText, app.placeholderImagePath},
          blank_(blankWaypoint()), pending_(blank_)
    {
    }

    void declaration(QStringView encoding) override
    {
        declaredWindows1252_ = encoding == u"Windows-1252";
    }

    bool wantsText(QStringView localName) const override
    {
        const std::optional<Tag> tag = tagOf(localName);
        return tag && *tag != Tag::Gpx && *tag != Tag::Link && *tag != Tag::RoutePoint
               && *tag != Tag::Waypoint;
    }

    bool elementEnded(const XmlElementEnd& e) override
    {
        const std::optional<Tag> tag = tagOf(e.localName);
        if (!tag)
            return true;
        const bool inPoint = isPointElement(e.parentName);
        const bool inAddress = e.parentName == u"Address";
        switch (*tag) {
        case Tag::Gpx: checkCreator(e.attributes); break;
        case Tag::Text:
            if (e.parentName == u"link" && e.grandparentName == u"metadata")
                checkPreviousVersion(e.text);
            break;
        case Tag::Name:
            if (e.parentName == u"rtept")
                pending_.Name = QStringLiteral("R->") + e.text.trimmed().toString();
            else if (e.parentName == u"wpt")
                readWaypointName(e.text.trimmed());
            break;
        case Tag::Ele: if (inPoint) readElevation(e.text); break;
        case Tag::Link: if (inPoint) readLink(e.attributes); break;
        case Tag::Sym: if (inPoint) readSymbol(e.text.trimmed()); break;
        case Tag::Cmt:
            if (inPoint) {
                addToDescription(e.text);
                reading_.changed = true;
            }
            break;
        case Tag::Desc:
            if (inPoint)
                addToDescription(e.text);
            else if (e.parentName == u"metadata")
                readTargetDevice(e.text.trimmed().toString());
            break;
        case Tag::PhoneNumber:
            if (e.parentName == u"WaypointExtension")
                readPhoneNumber(e.text, e.attributes);
            break;
        case Tag::Proximity:
            if (e.parentName == u"WaypointExtension")
                readProximity(e.text);
            break;
        case Tag::StreetAddress:
            if (inAddress)
                addressLine(pending_.StreetAddress1.isEmpty() ? pending_.StreetAddress1
                                                              : pending_.StreetAddress2, e.text);
            break;
        case Tag::City: if (inAddress) addressLine(pending_.City, e.text); break;
        case Tag::State: if (inAddress) addressLine(pending_.State, e.text); break;
        case Tag::Country: if (inAddress) addressLine(pending_.Country, e.text); break;
        case Tag::PostalCode: if (inAddress) addressLine(pending_.PostalCode, e.text); break;
        case Tag::RoutePoint:
            if (e.parentName == u"rte")
                return finishWaypoint(e.attributes);
            break;
        case Tag::Waypoint:
            if (e.parentName == u"gpx")
                return finishWaypoint(e.attributes);
            break;
        }
        return true;
    }

private:
    // What a waypoint holds before its elements are read: numbers in the locale's form, as the
    // editor stores them, so that showing and leaving a waypoint whose file has no elevation or
    // proximity changes nothing.
    WaypointRecord blankWaypoint() const
    {
        WaypointRecord r = wq::blankWaypoint(app_.decimalSymbol);
        r.NodeColour = app_.document.Merging ? kColourRed : kColourBlue;
        return r;
    }

    int waypointCount() const { return baseCount_ + reading_.waypoints.count(); }

    void defer(MessageIcon icon, QString text)
    {
        reading_.messages.push_back(PendingMessage{icon, std::move(text)});
    }

    bool fail(int number, QString description)
    {
        reading_.error = ReaderError{number, std::move(description)};
        return false;
    }

    // The trimmed text; surrounding blanks mean the file differs from what the program writes.
    QString trimmedNotingBlanks(QStringView text)
    {
        const QStringView trimmed = text.trimmed();
        if (trimmed.size() != text.size())
            reading_.changed = true;
        return trimmed.toString();
    }

    void checkCreator(XmlAttributes attributes)
    {
        if (app_.document.Merging)
            return;
        const std::optional<QStringView> creator = attributeValue(attributes, u"creator");
        if (!creator || *creator == kProductName)
            return;
        defer(MessageIcon::Information, foreignFileText(*creator));
        reading_.foreign = true;
    }

    // Versions before 1.1.0 wrote the contact address as the metadata link's text.
    void checkPreviousVersion(QStringView text)
    {
        if (text.trimmed() != kProductContactAddress)
            return;
        reading_.changed = true;
        defer(MessageIcon::Information, previousVersionText());
        if (reading_.inputDevice == 0)
            reading_.inputDevice = -9999;
    }

    void readTargetDevice(const QString& text)
    {
        const qsizetype equals = text.indexOf(u'=');
        if (equals < 1 || equals == text.size() - 1 || QStringView(text).left(equals) != u"TargetDevice")
            return;
        reading_.inputDevice = deviceCodeOf(leadingNumber(QStringView(text).sliced(equals + 1)));
        if (reading_.inputDevice != app_.settings.TargetDevice)
            reading_.changed = true;
    }

    void readWaypointName(QStringView text)
    {
        if (declaredWindows1252_) {
            pending_.Name = text.toString();
        } else {
            if (text.isEmpty())
                return;
            pending_.Name += withWindows1252Controls(text);
        }
        if (pending_.Name.isEmpty())
            return;
        takeSpeedFromName();
        pending_.Name = markNumericName(pending_.Name, app_.decimalSymbol);
    }

    // "Cafe@30" is the waypoint "Cafe" with a proximity speed of 30. The file carries the speed
    // with "." as decimal separator; a name whose "@" is not followed by a number keeps its text.
    void takeSpeedFromName()
    {
        const qsizetype at = pending_.Name.indexOf(u'@');
        if (at < 0)
            return;
        const QStringView speed = QStringView(pending_.Name).sliced(at + 1);
        if (!readsAsNumber(speed, u'.'))
            return;
        pending_.Speed = formatLeadingNumber(speed, 0, app_.decimalSymbol);
        pending_.Name.truncate(at);
    }

    void readElevation(QStringView text)
    {
        const QString elevation = formatLeadingNumber(text, 2, app_.decimalSymbol);
        if (!isWrittenForm(text, elevation, app_.decimalSymbol))
            reading_.changed = true;
        pending_.Elevation = elevation;
    }

    void readProximity(QStringView text)
    {
        const QString proximity = formatLeadingNumber(text, 1, app_.decimalSymbol);
        if (!isWrittenForm(text, proximity, app_.decimalSymbol))
            reading_.changed = true;
        pending_.Proximity = proximity;
    }

    void readLink(XmlAttributes attributes)
    {
        for (const XmlAttribute& attribute : attributes) {
            if (attribute.name.compare(u"href", Qt::CaseInsensitive) == 0)
                readHref(attribute.value.trimmed().toString());
        }
    }

    // Web links are kept as written; local files come back as native paths.
    void readHref(const QString& href)
    {
        if (isWebAddress(href)) {
            pending_.Link = href;
            return;
        }
        const QString link = PathToLink(href, false);
        if (link.startsWith(u"file://", Qt::CaseInsensitive))
            pending_.Link = link.size() < 8 ? QString() : LinkToPath(link.sliced(7));
        else
            pending_.Link = LinkToPath(link);
    }

    void readSymbol(QStringView text)
    {
        if (app_.settings.ForceSymbolToInformation)
            return;
        if (const std::optional<QString> listed = app_.knownSymbols.find(text.toString())) {
            pending_.Symbol = *listed;
        } else {
            pending_.Symbol = kDefaultSymbol;
            reading_.changed = true;
        }
    }

    // A comment and a description both go into the description, the second after a blank
    // unless it repeats the first. An empty element adds nothing.
    void addToDescription(QStringView text)
    {
        const QStringView part = text.trimmed().left(kMaxDescriptionLength);
        if (pending_.Description.isEmpty())
            pending_.Description = part.toString();
        else if (!part.isEmpty() && part != pending_.Description)
            pending_.Description += u' ' + part.toString();
    }

    QString* phoneField(QStringView category)
    {
        if (category.isEmpty() || category == u"Phone")
            return &pending_.Phone;
        if (category == u"Phone2")
            return &pending_.Phone2;
        if (category == u"Fax")
            return &pending_.Fax;
        if (category == u"Email")
            return &pending_.Email;
        return nullptr;
    }

    void readPhoneNumber(QStringView text, XmlAttributes attributes)
    {
        const QString number = text.trimmed().toString();
        // The dots the writer appends for a Nüvi 6xx end in a blank, which goes with them.
        QStringView written = text;
        if (undoCutsDots(reading_.inputDevice) && written.endsWith(kDeviceDots))
            written.chop(1);
        const bool blanks = number.size() != written.size();
        for (const XmlAttribute& attribute : attributes) {
            if (attribute.name != u"Category")
                continue;
            QString* field = phoneField(attribute.value);
            if (!field)
                continue;
            *field = number;
            if (blanks || attribute.value.isEmpty())
                reading_.changed = true;
        }
        // A number without a category becomes the phone number, unless it is the filler.
        const WaypointRecord& r = pending_;
        if (number != u"-->" && r.Phone.isEmpty() && r.Phone2.isEmpty() && r.Fax.isEmpty()
            && r.Email.isEmpty()) {
            pending_.Phone = number;
            reading_.changed = true;
        }
    }

    void addressLine(QString& field, QStringView text) { field = trimmedNotingBlanks(text); }

    // The stored text of a coordinate; a file that carries it in another form differs.
    QString storedCoordinate(QStringView text)
    {
        QString stored = formatLeadingNumber(text, 6, app_.decimalSymbol);
        if (!isWrittenForm(text, stored, app_.decimalSymbol))
            reading_.changed = true;
        return stored;
    }

    bool readLongitude(QStringView text)
    {
        const double value = leadingNumber(text);
        if (!longitudeInRange(value))
            return fail(kLongitudeError, QStringLiteral("Encountered <Wpt Lon=\"") + text.toString()
                                             + QStringLiteral("\"/>"));
        pending_.Longitude = storedCoordinate(text);
        return true;
    }

    bool readLatitude(QStringView text)
    {
        const double value = leadingNumber(text);
        if (!latitudeInRange(value))
            return fail(kLatitudeError, QStringLiteral("Encountered <Wpt Lat=\"") + text.toString()
                                            + QStringLiteral("\"/>"));
        pending_.Latitude = storedCoordinate(text);
        return true;
    }

    bool finishWaypoint(XmlAttributes attributes)
    {
        for (const XmlAttribute& attribute : attributes) {
            if (attribute.name == u"lon" && !readLongitude(attribute.value))
                return false;
            if (attribute.name == u"lat" && !readLatitude(attribute.value))
                return false;
        }
        // The coordinates always hold a text, read or reset; only the name can be missing.
        if (pending_.Name.isEmpty())
            return fail(kMissingInfoError, missingInfoText(pending_));
        if (undoDeviceChanges(pending_, reading_.inputDevice, undoOptions_) && !laterVersionWarned_) {
            defer(MessageIcon::Information, laterVersionCautionText());
            laterVersionWarned_ = true;
        }
        if (waypointCount() == kMaxWaypoints)
            return fail(kOverflowError, QStringLiteral("Overflow"));
        auto waypoint = std::make_unique<WaypointRecord>(std::exchange(pending_, blank_));
        if (!reading_.waypoints.add(waypoint, reading_.renameCounter)) {
            reading_.error = duplicateNameError(waypoint->Name);
            return false;
        }
        reportProgress();
        return true;
    }

    void reportProgress()
    {
        const int count = waypointCount();
        if (count % 10 == 0)
            app_.ui.processEvents();
        app_.view.setLoadingProgress(progressText_.withCount(count));
    }

    AppContext& app_;
    GpxReading& reading_;
    const int baseCount_;
    const DeviceUndoOptions undoOptions_;
    const WaypointRecord blank_;
    WaypointRecord pending_;
    bool declaredWindows1252_ = false;
    bool laterVersionWarned_ = false;
    CountedText progressText_{u"Total Waypoints: "};
};

void addReadWaypoints(AppContext& app, StagedWaypoints& waypoints)
{
    if (waypoints.count() == 0)
        return;
    waypoints.moveTo(app.store);
    app.document.WaypointCount = qint16(app.store.count());
    app.document.CurrentIndex = 1;
}

// Closes the document after a read that left nothing usable; a merge keeps what it had.
void closeUnlessMerging(AppContext& app)
{
    if (app.document.Merging)
        return;
    emptyStore(app);
    app.view.setEnabled(Control::Merge, false);
}

void reportReaderError(AppContext& app, const ReaderError& error)
{
    DocumentState& doc = app.document;
    switch (error.code) {
    case kLatitudeError:
    case kLongitudeError:
    case kMissingInfoError:
        app.ui.message(MessageIcon::Critical, error.description);
        if (!doc.Merging) {
            emptyStore(app);
            forgetFile(doc);
        }
        BuildTree(app, false);
        break;
    case kDuplicateNameError:
        // The duplicate rule closes the document before the reading stops.
        forgetFile(doc);
        app.ui.message(MessageIcon::Critical, duplicateNameRefusal(app, error));
        closeUnlessMerging(app);
        break;
    case kNothingReadError:
        app.ui.message(MessageIcon::Critical,
                       error.description + kCrLf
                           + kNoWaypointsRecognised);
        closeUnlessMerging(app);
        break;
    case kOverflowError:
        app.ui.message(MessageIcon::Information, overflowMessage());
        // An open that overflows is let go by the file command; a merge keeps what it read.
        if (doc.Merging)
            BuildTree(app, false);
        break;
    }
}

bool readGpxFile(AppContext& app)
{
    DocumentState& doc = app.document;
    GpxReading reading(app);
    reading.renameCounter = app.renameCounters.gpx == 0 ? 1 : app.renameCounters.gpx;
    GpxWalker walker(app, reading);
    if (const std::optional<XmlParseError> parseError = walkXmlFile(doc.FileName, walker)) {
        app.ui.message(MessageIcon::Warning, xmlLoadFailureText(QStringLiteral("GPX"), *parseError));
        return false;
    }

    if (!doc.Merging) {
        emptyStore(app);
        setReadingControlsEnabled(app.view, false);
    }
    for (const PendingMessage& m : reading.messages)
        app.ui.message(m.icon, m.text);
    const bool nothingRead = reading.waypoints.count() == 0;
    addReadWaypoints(app, reading.waypoints);
    app.renameCounters.gpx = reading.renameCounter;
    doc.InputDevice = reading.inputDevice;
    doc.Changed = doc.Changed || reading.changed;
    if (reading.foreign)
        doc.ReadOnly = true;

    if (!reading.error && nothingRead)
        reading.error = ReaderError{kNothingReadError, {}};
    if (reading.error) {
        reportReaderError(app, *reading.error);
        return false;
    }
    doc.Loaded = true;
    app.view.setEnabled(Control::Merge, true);
    return true;
}

// Anything the reader does not expect still leaves a consistent document: closed, or the
// partial merge kept.
bool reportUnexpectedError(AppContext& app, int number, const QString& description)
{
    app.ui.message(MessageIcon::Critical, QStringLiteral("Unhandled/unexpected error in OpenGPX:")
                                              + kCrLf + kCrLf + QStringLiteral("Error=")
                                              + QString::number(number) + kCrLf + description);
    DocumentState& doc = app.document;
    if (doc.Merging) {
        doc.WaypointCount = qint16(app.store.count());
        doc.CurrentIndex = std::min(doc.CurrentIndex, doc.WaypointCount);
    } else {
        emptyStore(app);
    }
    doc.Loaded = false;
    doc.FileName.clear();
    BuildTree(app, false);
    return false;
}

} // namespace

bool OpenGPX(AppContext& app)
{
    try {
        return readGpxFile(app);
    } catch (const std::bad_alloc&) {
        return reportUnexpectedError(app, kOutOfMemoryError, QStringLiteral("Out of memory"));
    } catch (const std::exception& e) {
        return reportUnexpectedError(app, kInternalError, QString::fromUtf8(e.what()));
    }
}

} // namespace wq
