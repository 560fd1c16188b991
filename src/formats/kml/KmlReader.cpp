#include "formats/kml/KmlReader.h"

#include "context/WaypointOperations.h"
#include "formats/common/ReadingDocument.h"
#include "formats/common/XmlPostOrderWalk.h"
#include "text/CoordinateRange.h"
#include "text/CountedText.h"
#include "text/NumberText.h"
#include "text/Windows1252.h"

#include <QStringList>
#include <memory>
#include <optional>

namespace wq {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");
constexpr qsizetype kMaxDescriptionLength = 5650;

enum ErrorCode : int {
    kLatitudeError = 1,
    kLongitudeError = 2,
    kDuplicateName = 4,
    kOverflow = 6,
    // Coordinates without a latitude part: not one of the reader's own errors.
    kSubscriptOutOfRange = 9,
};

QString quoted(QStringView text)
{
    return QLatin1Char('"') + text.toString() + QLatin1Char('"');
}

bool isC1Control(QChar c)
{
    return c.unicode() >= 0x80 && c.unicode() <= 0x9F;
}

// Appends name text of a file not declared Windows-1252: a C1 control character stands for
// the Windows-1252 character of that byte (U+0080 for the euro sign); everything else is kept.
void appendWithWindows1252Controls(QString& name, QStringView text)
{
    const qsizetype start = name.size();
    name += text;
    for (qsizetype i = start; i < name.size(); ++i) {
        if (isC1Control(name[i]))
            name[i] = windows1252Char(uchar(name[i].unicode()));
    }
}

QString placelessText(const WaypointRecord& record)
{
    return QStringLiteral("Found a <wpt> without required info (name, lat or lon)") + kLineBreak
           + kLineBreak + QStringLiteral("Name=") + quoted(record.Name) + kLineBreak
           + QStringLiteral("Latitude=") + quoted(variantText(record.Latitude)) + kLineBreak
           + QStringLiteral("Longitude=") + quoted(variantText(record.Longitude)) + kLineBreak
           + kLineBreak + QStringLiteral("This is assumed to be a \"Placeless Placemark...\"");
}

// Collects the point placemarks in one pass. Finished waypoints are staged with their duplicate
// names already resolved and placeless reports are kept in order: nothing touches the document
// until the whole file has proved well-formed.
class PlacemarkCollector : public XmlPostOrderHandler {
public:
    explicit PlacemarkCollector(AppContext& app)
        : app_(app), merging_(app.document.Merging),
          countBefore_(merging_ ? app.store.count() : 0),
          renameCounter_(app.renameCounters.kml == 0 ? 1 : app.renameCounters.kml)
    {
        resetPending();
    }

    void declaration(QStringView encoding) override
    {
        declaredWindows1252_ = encoding == u"Windows-1252";
    }

    bool wantsText(QStringView localName) const override
    {
        return localName == u"name" || localName == u"coordinates" || localName == u"address"
               || localName == u"description";
    }

    bool elementEnded(const XmlElementEnd& element) override
    {
        const QStringView name = element.localName;
        if (name == u"Placemark") {
            endPlacemark();
        } else if (element.parentName == u"Placemark") {
            if (name == u"name")
                takeName(element.text.trimmed());
            else if (name == u"address")
                takeAddress(element.text.trimmed());
            else if (name == u"description")
                takeDescription(element.text.trimmed());
        } else if (name == u"coordinates" && element.parentName == u"Point") {
            takeCoordinates(element.text);
        }
        return !failure_;
    }

    StagedWaypoints& staged() { return staged_; }
    const QStringList& placelessReports() const { return placelessReports_; }
    const std::optional<ReaderError>& failure() const { return failure_; }
    int renameCounter() const { return renameCounter_; }

private:
    // What a placemark holds before its elements are read; red when merged into a document.
    WaypointRecord blankPlacemark() const
    {
        WaypointRecord r = blankWaypoint(app_.decimalSymbol);
        r.NodeColour = merging_ ? kColourRed : kColourBlue;
        return r;
    }

    void resetPending()
    {
        pending_ = blank_;
        coordinatesSeen_ = false;
    }

    // A second name of the same placemark is appended, unless the file is declared
    // Windows-1252: then the last one counts.
    void takeName(QStringView text)
    {
        if (declaredWindows1252_)
            pending_.Name = text.toString();
        else
            appendWithWindows1252Controls(pending_.Name, text);
    }

    void takeAddress(QStringView text)
    {
        if (pending_.StreetAddress1.isEmpty())
            pending_.StreetAddress1 = text.toString();
        else
            pending_.StreetAddress2 = text.toString();
    }

    void takeDescription(QStringView text)
    {
        if (pending_.Description.isEmpty())
            pending_.Description = text.left(kMaxDescriptionLength).toString();
    }

    // "lon,lat" or "lon,lat,alt", with blanks, tabs and line breaks allowed around the numbers.
    void takeCoordinates(QStringView text)
    {
        const QList<QStringView> parts = text.split(u',');
        if (parts.size() < 2) {
            fail(kSubscriptOutOfRange, QStringLiteral("Subscript out of range: the coordinates ")
                                           + quoted(text.trimmed())
                                           + QStringLiteral(" have fewer than two parts"));
            return;
        }
        const double longitude = leadingNumber(parts[0]);
        if (!longitudeInRange(longitude)) {
            fail(kLongitudeError, QStringLiteral("Encountered <Wpt Lon=")
                                      + quoted(parts[0].trimmed()) + QStringLiteral("/>"));
            return;
        }
        const double latitude = leadingNumber(parts[1]);
        if (!latitudeInRange(latitude)) {
            fail(kLatitudeError, QStringLiteral("Encountered <Wpt Lat=")
                                     + quoted(parts[1].trimmed()) + QStringLiteral("/>"));
            return;
        }
        // Formatted from the text, which gives the digits of the value read, only sooner.
        pending_.Longitude = formatLeadingNumber(parts[0], 6, app_.decimalSymbol);
        pending_.Latitude = formatLeadingNumber(parts[1], 6, app_.decimalSymbol);
        if (parts.size() > 2)
            pending_.Elevation = formatLeadingNumber(parts[2], 2, app_.decimalSymbol);
        coordinatesSeen_ = true;
    }

    // A placemark without a name or without a point has no place to be a waypoint; the equator
    // and the prime meridian are places like any other.
    void endPlacemark()
    {
        if (pending_.Name.isEmpty() || !coordinatesSeen_)
            placelessReports_ << placelessText(pending_);
        else
            stage(std::move(pending_));
        resetPending();
    }

    void stage(WaypointRecord record)
    {
        const int countBefore = countBefore_ + staged_.count();
        if (countBefore >= kMaxWaypoints) {
            fail(kOverflow, QStringLiteral("Overflow"));
            return;
        }
        record.Name = markNumericName(std::move(record.Name), app_.decimalSymbol);
        auto placemark = std::make_unique<WaypointRecord>(std::move(record));
        if (!staged_.add(placemark, renameCounter_)) {
            failure_ = duplicateNameError(placemark->Name);
            return;
        }
        const int count = countBefore + 1;
        if (count % 10 == 0)
            app_.ui.processEvents();
        app_.view.setLoadingProgress(progressText_.withCount(count));
    }

    void fail(int code, const QString& description) { failure_ = ReaderError{code, description}; }

    AppContext& app_;
    const bool merging_;
    const int countBefore_;
    int renameCounter_;
    bool declaredWindows1252_ = false;
    const WaypointRecord blank_ = blankPlacemark();
    WaypointRecord pending_;
    bool coordinatesSeen_ = false;
    StagedWaypoints staged_{app_};
    QStringList placelessReports_;
    std::optional<ReaderError> failure_;
    CountedText progressText_{u"Total Waypoints: "};
};

void applyCollected(AppContext& app, PlacemarkCollector& collector)
{
    for (const QString& report : collector.placelessReports())
        app.ui.message(MessageIcon::Information, report);
    StagedWaypoints& staged = collector.staged();
    if (staged.count() > 0) {
        staged.moveTo(app.store);
        app.document.CurrentIndex = 1;
    }
    app.renameCounters.kml = collector.renameCounter();
    app.document.WaypointCount = qint16(app.store.count());
}

void actOnFailure(AppContext& app, const ReaderError& failure)
{
    switch (failure.code) {
    case kLatitudeError:
    case kLongitudeError:
        app.ui.message(MessageIcon::Critical, failure.description);
        settleAfterFailure(app, true);
        break;
    case kDuplicateName:
        app.ui.message(MessageIcon::Critical, duplicateNameRefusal(app, failure));
        settleAfterFailure(app, false);
        break;
    case kOverflow:
        app.ui.message(MessageIcon::Information, overflowMessage());
        // An open that overflows is let go by the file command; a merge keeps what it read.
        if (app.document.Merging)
            BuildTree(app, false);
        break;
    default:
        app.ui.message(MessageIcon::Critical,
                       QStringLiteral("Unhandled/unexpected error in OpenKML:") + kLineBreak
                           + kLineBreak + QStringLiteral("Error=") + QString::number(failure.code)
                           + kLineBreak + failure.description);
        settleAfterFailure(app, true);
        break;
    }
}

} // namespace

bool OpenKML(AppContext& app)
{
    PlacemarkCollector collector(app);
    if (const std::optional<XmlParseError> error = walkXmlFile(app.document.FileName, collector)) {
        app.ui.message(MessageIcon::Warning, xmlLoadFailureText(QStringLiteral("KML"), *error));
        return false;
    }
    if (!app.document.Merging) {
        emptyStore(app);
        setReadingControlsEnabled(app.view, false);
    }
    applyCollected(app, collector);
    if (const std::optional<ReaderError>& failure = collector.failure()) {
        actOnFailure(app, *failure);
        return false;
    }
    app.document.Loaded = true;
    app.view.setEnabled(Control::Merge, true);
    return true;
}

} // namespace wq
