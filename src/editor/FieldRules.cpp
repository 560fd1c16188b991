/*
 * Decides, without touching a widget, which keys a box keeps, where Enter leads, and how texts
 * turn into stored values and back. Stored lengths are metres; the display functions multiply by
 * kFeetPerMetre for feet, while feet on their way into a record are divided by it.
 * parseLocaleNumber is the strict reader for typed text, and storedNumber builds on it with a
 * looser fallback for values already in a record. The link functions at the end are the ones that
 * look at the disk.
 */
#include "editor/FieldRules.h"

#include "store/WaypointRecord.h"
#include "text/NumberText.h"
#include "text/TextHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace wq {

namespace {

bool isDigitKey(int key)
{
    return key >= '0' && key <= '9';
}

bool isNumberBox(int box)
{
    return box == Box::Latitude || box == Box::Longitude || box == Box::Elevation
        || box == Box::Proximity;
}

} // namespace

bool boxExists(int box)
{
    return box >= 0 && box <= Box::Speed && box != 5 && box != 12;
}

bool isEditingKey(int key)
{
    switch (key) {
    case KeyCode::CtrlA:
    case KeyCode::CtrlC:
    case KeyCode::CtrlV:
    case KeyCode::CtrlX:
    case KeyCode::CtrlY:
    case KeyCode::CtrlZ:
        return true;
    default:
        return false;
    }
}

// Judges one key at a time, not the text it makes, so signs are let through at any position and
// the whole is judged at validation. With ',' as the decimal symbol a '.' is refused in a number
// box.
bool boxAcceptsKey(int box, int key, QChar decimalSymbol)
{
    if (isEditingKey(key))
        return true;
    if (isNumberBox(box)) {
        return isDigitKey(key) || key == decimalSymbol.unicode() || key == '-' || key == '+'
            || key == KeyCode::Backspace;
    }
    if (box == Box::Speed)
        return isDigitKey(key) || key == KeyCode::Backspace;
    return true;
}

// Enter in Name (3) jumps over Link and the missing box 5 to Street1 (6), and PostalCode (11)
// leads to the first phone. Speed (14) has no box 15 after it, so, as with Link, nothing is
// returned and the focus stays.
std::optional<FocusTarget> focusAfterEnter(int box)
{
    if (box == Box::Name)
        return FocusTarget{FocusTarget::Kind::Box, Box::Street1};
    if (box == Box::PostalCode)
        return FocusTarget{FocusTarget::Kind::Phone, 0};
    if (box == Box::Link || !boxExists(box + 1))
        return std::nullopt;
    return FocusTarget{FocusTarget::Kind::Box, box + 1};
}

FocusTarget focusAfterPhoneEnter(int phone)
{
    if (phone + 1 < Box::PhoneCount)
        return FocusTarget{FocusTarget::Kind::Phone, phone + 1};
    return FocusTarget{FocusTarget::Kind::Tree, 0};
}

std::optional<double> parseLocaleNumber(const QString& text, QChar decimalSymbol)
{
    if (!readsAsNumber(text, decimalSymbol))
        return std::nullopt;
    // leadingNumber is given "." text, so the locale's symbol is swapped first: with ',' the text
    // "12,5" becomes "12.5". The check above must see the text before the swap.
    QString pointText = text.trimmed();
    pointText.replace(decimalSymbol, QLatin1Char('.'));
    const double value = leadingNumber(pointText);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

double storedNumber(const QVariant& value, QChar decimalSymbol)
{
    // A variant that holds no string is converted by QVariant itself, which gives 0 when it
    // cannot.
    if (value.typeId() != QMetaType::QString)
        return value.toDouble();
    const QString text = value.toString();
    // A value that is not in the locale's form is read as "." text.
    return parseLocaleNumber(text, decimalSymbol).value_or(leadingNumber(text));
}

QString trimBlanks(const QString& text)
{
    // Unlike QString::trimmed, this leaves tabs and line breaks in place; a text of blanks alone
    // becomes empty.
    qsizetype first = 0;
    while (first < text.size() && text[first] == u' ')
        ++first;
    return trimTrailingBlanks(text.mid(first));
}

QString trimTrailingBlanks(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return text.left(end);
}

QString elevationForDisplay(const QVariant& metres, bool metric, QChar decimalSymbol)
{
    const double value = storedNumber(metres, decimalSymbol);
    return formatElevation(metric ? value : value * kFeetPerMetre, decimalSymbol);
}

QString proximityForDisplay(const QVariant& metres, bool metric, QChar decimalSymbol)
{
    const double value = storedNumber(metres, decimalSymbol);
    return formatProximity(metric ? value : value * kFeetPerMetre, decimalSymbol);
}

UnitLabels unitLabels(bool metric)
{
    if (metric) {
        return UnitLabels{QStringLiteral("Metres"), QStringLiteral("Metres"),
                          QStringLiteral("Select Meters and kph in POI Loader")};
    }
    return UnitLabels{QStringLiteral("Feet"), QStringLiteral("Feet"),
                      QStringLiteral("    Select Feet and mph in POI Loader")};
}

// In 36 seconds 1 kph covers 10 m and 1 mph covers 52.8 ft. So 50 kph gives 500 m and 30 kph the
// minimum of 400; 30 mph gives 1584 ft, stored as about 482.8 m.
QString defaultProximity(double speed, bool metric, QChar decimalSymbol)
{
    if (metric)
        return formatProximity(LargerOf(400, speed * 10), decimalSymbol);
    return formatProximity(LargerOf(1319, speed * 52.8) / kFeetPerMetre, decimalSymbol);
}

std::optional<QString> timeAtSpeedCaption(double proximityMetres, double speed, bool metric,
                                          QChar decimalSymbol)
{
    if (proximityMetres == 0 || speed == 0)
        return std::nullopt;
    // Single precision throughout, so the label shows the same seconds as it always has.
    const float proximity = float(proximityMetres);
    // Kilometres or miles, to match a speed in kph or mph: 500 m at 50 kph is 0.5 / 50 * 3600 = 36
    // seconds.
    const float distance = metric ? proximity / 1000.0f
                                  : proximity * float(kFeetPerMetre) / 5280.0f;
    const float seconds = distance / float(speed) * 3600.0f;
    // Written as a negation so that NaN hides the label too, along with negative times and exactly
    // one second.
    if (!(seconds > 1.0f))
        return std::nullopt;
    // The default rounding mode rounds halves to even.
    const int count = std::nearbyint(seconds) == 1.0f ? 1 : 0;
    return QStringLiteral(" ( ") + formatSpeed(seconds, decimalSymbol) + QStringLiteral(" second")
        + PluralSuffix(count, false) + QStringLiteral(") ");
}

QString descriptionCaption(bool frameOpen, const QString& description)
{
    if (frameOpen)
        return QStringLiteral("Enter description below and click here when done");
    return description.isEmpty() ? QStringLiteral("Click to create") : QStringLiteral("Click to edit");
}

QString cutDescription(const QString& text)
{
    // Trimming comes before the cut, so trailing blanks do not use up the length; a text that is
    // cut may still end in a blank.
    return trimTrailingBlanks(text).left(kMaxDescriptionLength);
}

QString coordinateBlock(const WaypointRecord& waypoint, QChar decimalSymbol)
{
    const double feet = storedNumber(waypoint.Elevation, decimalSymbol) * kFeetPerMetre;
    return QStringLiteral("<!- Inserted by Wayquill Editor -->\r\n"
                          "<hr><font color=BLUE size=+2><center><br>Geo. coordinates are:- <br><br>"
                          "<font color=RED>Longitude = ")
        + variantText(waypoint.Longitude) + QStringLiteral("<br>Latitude = ")
        + variantText(waypoint.Latitude)
        + QStringLiteral("<br></font><font color=MAGENTA size=+1><b>Elevation = ")
        + variantText(waypoint.Elevation) + QStringLiteral("(m) ")
        + formatElevation(feet, decimalSymbol) + QStringLiteral(" (ft)</b></font><br><hr>");
}

QString linkFromTyped(const QString& typed)
{
    const QString trimmed = trimBlanks(typed);
    if (trimmed.isEmpty() || isWebAddress(trimmed))
        return trimmed;
    QString link = PathToLink(trimmed, false);
    if (link.startsWith(QLatin1String("file://"), Qt::CaseInsensitive))
        link = link.size() < 8 ? QString() : link.mid(7);
    return LinkToPath(link);
}

bool linkTargetExists(const QString& link)
{
    return link.isEmpty() || isWebAddress(link) || QFileInfo::exists(link);
}

bool usableDialogFileName(const QString& name)
{
    return !name.contains(QLatin1String("://")) && !isWebAddress(name) && !name.contains(QChar(0));
}

// True in two cases: the link has "TourGuide", in exactly this spelling, with ".mp3" in any case
// somewhere after it, or it names a folder holding such a file. "TourGuide1.mp3" passes by its
// text alone, without a look at the disk.
bool IsTourGuideLink(const WaypointRecord& waypoint)
{
    static const QString kTourGuide = QStringLiteral("TourGuide");
    const QString& link = waypoint.Link;
    const qsizetype at = link.indexOf(kTourGuide);
    if (at >= 0) {
        const qsizetype after = at + kTourGuide.size();
        if (link.size() - after >= 4 && link.indexOf(QLatin1String(".MP3"), after, Qt::CaseInsensitive) >= 0)
            return true;
    }
    // A folder is searched just when the link ends with the platform's separator; an empty link
    // stops here as well.
    if (!link.endsWith(QDir::separator()))
        return false;
    // Without QDir::CaseSensitive the pattern matches in any letter case.
    const QStringList found = QDir(link).entryList({QStringLiteral("*TourGuide*.mp3")},
                                                   QDir::Files | QDir::Hidden);
    return !found.isEmpty();
}

} // namespace wq
