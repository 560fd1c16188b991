#include "formats/gpi/GpiReader.h"

#include "context/WaypointOperations.h"
#include "formats/common/ReadingDocument.h"
#include "formats/gpi/GpiFormat.h"
#include "formats/gpi/GpiParser.h"
#include "text/CountedText.h"
#include "text/NumberText.h"

#include <QFile>
#include <QRegularExpression>
#include <memory>
#include <optional>

namespace wq {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");
constexpr qsizetype kMaxDescriptionLength = 5650;
// Hundredths of a metre per second in one kilometre per hour, and in one mile per hour.
constexpr double kPerKilometrePerHour = 100000.0 / 3600.0;
constexpr double kPerMilePerHour = 160934.4 / 3600.0;
// Far more than the largest document takes, even with every text at its longest.
constexpr qint64 kMaxFileSize = qint64(1) << 30;

enum ErrorCode : int { kDuplicateName = 4, kOverflow = 6 };

QString failureText(const QString& path, const QString& reason)
{
    return QStringLiteral("Failed to read Garmin POI file:") + kLineBreak + QLatin1Char('"') + path
        + QLatin1Char('"') + kLineBreak + reason;
}

std::optional<QByteArray> wholeFile(AppContext& app)
{
    QFile file(app.document.FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        app.ui.message(MessageIcon::Critical, failureText(app.document.FileName, file.errorString()));
        return std::nullopt;
    }
    if (file.size() > kMaxFileSize) {
        app.ui.message(MessageIcon::Critical, failureText(app.document.FileName,
                                                          QStringLiteral("It is too large to be a Garmin POI file.")));
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        app.ui.message(MessageIcon::Critical, failureText(app.document.FileName, file.errorString()));
        return std::nullopt;
    }
    return bytes;
}

// The waypoints of the points of interest, staged with their duplicate names resolved, so that
// the document changes only once they are all known.
class PoiStaging {
public:
    explicit PoiStaging(AppContext& app)
        : app_(app), merging_(app.document.Merging),
          countBefore_(merging_ ? app.store.count() : 0),
          renameCounter_(app.renameCounters.gpi == 0 ? 1 : app.renameCounters.gpi)
    {
    }

    void stageAll(const GpiParseResult& parsed)
    {
        for (const GpiPoi& poi : parsed.pois) {
            if (!stage(waypointOf(poi)))
                return;
        }
        if (parsed.overflowed)
            fail(kOverflow, QStringLiteral("Overflow"));
    }

    void apply()
    {
        if (!staged_.isEmpty()) {
            if (merging_)
                staged_.forEach([this](const WaypointRecord& w) { app_.store.append(w); });
            else
                app_.store = std::move(staged_); // the store was emptied for the new document
            app_.document.CurrentIndex = 1;
        }
        app_.renameCounters.gpi = renameCounter_;
        app_.document.WaypointCount = qint16(app_.store.count());
    }

    const std::optional<ReaderError>& failure() const { return failure_; }

private:
    WaypointRecord waypointOf(const GpiPoi& poi) const
    {
        const QChar point = app_.decimalSymbol;
        WaypointRecord r = blankWaypoint(point);
        r.NodeColour = merging_ ? kColourRed : kColourBlue;
        r.Latitude = formatCoordinate(gpi::degreesOf(poi.latitude), point);
        r.Longitude = formatCoordinate(gpi::degreesOf(poi.longitude), point);
        r.Name = poi.name.trimmed();
        if (poi.hasAlert())
            takeSpeedFromName(r);
        r.Name = markNumericName(r.Name, point);
        r.Description = descriptionOf(poi);
        r.StreetAddress1 = poi.street;
        r.StreetAddress2 = poi.houseNumber;
        r.City = poi.city;
        r.State = poi.state;
        r.Country = poi.country;
        r.PostalCode = poi.postalCode;
        r.Phone = poi.phone;
        r.Phone2 = poi.phone2;
        r.Fax = poi.fax;
        r.Email = poi.email;
        r.Link = poi.web;
        if (poi.proximity != 0)
            r.Proximity = formatProximity(poi.proximity, point);
        if (poi.speed != 0) {
            const double perUnit = app_.settings.MetricMode ? kPerKilometrePerHour : kPerMilePerHour;
            r.Speed = formatSpeed(poi.speed / perUnit, point);
        }
        return r;
    }

    // Both texts, as the GPX reader keeps a comment and a description: the comment, then the
    // description after a blank. A comment that is the description's first line (as this
    // program writes it) or only repeats the name (as GPSBabel writes for a point without one)
    // adds nothing.
    static QString descriptionOf(const GpiPoi& poi)
    {
        const QString name = poi.name.trimmed();
        const auto text = [&name](const QString& field) {
            const QString trimmed = field.trimmed().left(kMaxDescriptionLength);
            return trimmed == name ? QString() : trimmed;
        };
        const QString comment = text(poi.comment);
        const QString description = text(poi.description);
        if (description.isEmpty())
            return comment;
        static const QRegularExpression lineBreak(QStringLiteral("[\r\n]"));
        if (comment.isEmpty() || comment == description.section(lineBreak, 0, 0).trimmed())
            return description;
        return comment + QLatin1Char(' ') + description;
    }

    // POI Loader and GPSBabel make a point named "Camera@50" an alert and keep the name: the
    // point is "Camera", with the speed of its alert (or of its name, as the other formats read
    // it, when the alert has none). Only a point with an alert is read so; "Gate@12" without
    // one is a gate of that name.
    void takeSpeedFromName(WaypointRecord& r) const
    {
        const qsizetype at = r.Name.lastIndexOf(u'@');
        if (at <= 0)
            return;
        const QStringView speed = QStringView(r.Name).sliced(at + 1);
        if (!readsAsNumber(speed, u'.'))
            return;
        r.Speed = formatLeadingNumber(speed, 0, app_.decimalSymbol);
        r.Name.truncate(at);
    }

    bool stage(WaypointRecord record)
    {
        const int count = countBefore_ + staged_.count();
        auto waypoint = std::make_unique<WaypointRecord>(std::move(record));
        const bool added = !merging_ && staged_.append(waypoint) == WaypointStore::Result::Done;
        if (!added) {
            const bool nameFree =
                resolveDuplicateName(*waypoint, app_.duplicatePolicy(), renameCounter_,
                                     [this](const QString& name) { return isTaken(name); });
            if (!nameFree) {
                failure_ = duplicateNameError(waypoint->Name);
                return false;
            }
            staged_.append(waypoint);
        }
        if ((count + 1) % 10 == 0)
            app_.ui.processEvents();
        app_.view.setLoadingProgress(progressText_.withCount(count + 1));
        return true;
    }

    bool isTaken(const QString& name) const
    {
        return (merging_ && app_.store.contains(name)) || staged_.contains(name);
    }

    bool fail(int code, const QString& description)
    {
        failure_ = ReaderError{code, description};
        return false;
    }

    AppContext& app_;
    const bool merging_;
    const int countBefore_;
    int renameCounter_;
    WaypointStore staged_;
    std::optional<ReaderError> failure_;
    CountedText progressText_{u"Total Waypoints: "};
};

void actOnFailure(AppContext& app, const ReaderError& failure)
{
    if (failure.code == kOverflow) {
        app.ui.message(MessageIcon::Information, overflowMessage());
        // An open that overflows is let go by the file command; a merge keeps what it read.
        if (app.document.Merging)
            BuildTree(app, false);
        return;
    }
    app.ui.message(MessageIcon::Critical, duplicateNameRefusal(app, failure));
    settleAfterFailure(app, false);
}

} // namespace

bool OpenGPI(AppContext& app)
{
    const std::optional<QByteArray> bytes = wholeFile(app);
    if (!bytes)
        return false;
    // The parser stops where the document is full, however many points the file claims.
    const int room = kMaxWaypoints - (app.document.Merging ? int(app.store.count()) : 0);
    const GpiParseResult parsed = parseGpi(*bytes, room);
    if (!parsed.succeeded() || (parsed.pois.empty() && !parsed.overflowed)) {
        const QString reason = parsed.succeeded()
                                   ? QStringLiteral("There are no points of interest in it.")
                                   : parsed.problem;
        app.ui.message(MessageIcon::Critical, failureText(app.document.FileName, reason));
        return false;
    }
    if (!app.document.Merging) {
        emptyStore(app);
        setReadingControlsEnabled(app.view, false);
    }
    PoiStaging staging(app);
    staging.stageAll(parsed);
    staging.apply();
    if (const std::optional<ReaderError>& failure = staging.failure()) {
        actOnFailure(app, *failure);
        return false;
    }
    app.document.Loaded = true;
    app.view.setEnabled(Control::Merge, true);
    return true;
}

} // namespace wq
