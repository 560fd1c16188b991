#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace wq {

struct WaypointRecord;

// Feet per metre; input in feet is divided by it, display in feet multiplies by it.
inline constexpr double kFeetPerMetre = 3.28083989501312;

// The key codes the editor boxes see: a character's code, or one of these.
namespace KeyCode {
inline constexpr int CtrlA = 1;
inline constexpr int CtrlC = 3;
inline constexpr int Backspace = 8;
inline constexpr int Enter = 13;
inline constexpr int CtrlV = 22;
inline constexpr int CtrlX = 24;
inline constexpr int CtrlY = 25;
inline constexpr int CtrlZ = 26;
} // namespace KeyCode

// Select all, copy, paste, cut, undo and redo: they pass every box's filter, and what they
// bring into a box is judged when the box is validated.
bool isEditingKey(int key);

// The indices of the editor's boxes (there is no box 5 and no box 12).
namespace Box {
inline constexpr int Latitude = 0;
inline constexpr int Longitude = 1;
inline constexpr int Elevation = 2;
inline constexpr int Name = 3;
inline constexpr int Link = 4;
inline constexpr int Street1 = 6;
inline constexpr int PostalCode = 11;
inline constexpr int Proximity = 13;
inline constexpr int Speed = 14;
inline constexpr int PhoneCount = 4;
} // namespace Box

bool boxExists(int box);

// Whether a key typed into a box is kept; the others are discarded with a beep.
bool boxAcceptsKey(int box, int key, QChar decimalSymbol);

// Where the focus goes after Enter.
struct FocusTarget {
    enum class Kind { Box, Phone, Tree, LinkButton };
    Kind kind = Kind::Box;
    int index = 0;

    bool operator==(const FocusTarget&) const = default;
};
std::optional<FocusTarget> focusAfterEnter(int box);
FocusTarget focusAfterPhoneEnter(int phone);

// A box text read with the locale's number rules (blanks around it allowed, no grouping);
// nothing when it is no finite number.
std::optional<double> parseLocaleNumber(const QString& text, QChar decimalSymbol);
// The value of a stored number field, text in the locale's form or a number; 0 when unreadable.
double storedNumber(const QVariant& value, QChar decimalSymbol);

// Only blanks count, as the boxes trim them.
QString trimBlanks(const QString& text);
QString trimTrailingBlanks(const QString& text);

// Elevation and proximity as the boxes show them, from the stored metres.
QString elevationForDisplay(const QVariant& metres, bool metric, QChar decimalSymbol);
QString proximityForDisplay(const QVariant& metres, bool metric, QChar decimalSymbol);

struct UnitLabels {
    QString elevation;
    QString proximity;
    QString loaderHint;

    bool operator==(const UnitLabels&) const = default;
};
UnitLabels unitLabels(bool metric);

// The proximity in metres (stored form) given to a waypoint whose speed was just set: the
// distance covered in 36 seconds, at least 400 m or 1319 ft.
QString defaultProximity(double speed, bool metric, QChar decimalSymbol);

// The time-at-speed caption, or nothing when the label is hidden.
std::optional<QString> timeAtSpeedCaption(double proximityMetres, double speed, bool metric,
                                          QChar decimalSymbol);

// Descriptions.
inline constexpr int kMaxDescriptionLength = 5650;
QString descriptionCaption(bool frameOpen, const QString& description);
QString cutDescription(const QString& text);
QString coordinateBlock(const WaypointRecord& waypoint, QChar decimalSymbol);

// Links.
// The stored link for what was typed into the link box: a "file://" URL, "/" and "%20" end
// as a native path with blanks; a web address stays as typed.
QString linkFromTyped(const QString& typed);
// Whether the link names something that exists; empty links and web addresses count as existing.
bool linkTargetExists(const QString& link);
bool IsTourGuideLink(const WaypointRecord& waypoint);
// Whether the file dialog can start with this name; a web address or another URL it cannot.
bool usableDialogFileName(const QString& name);

} // namespace wq
