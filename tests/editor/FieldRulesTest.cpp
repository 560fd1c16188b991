/*
 * Tests the editor's rules as plain functions, without widgets or an application context: which
 * keys a box takes, where Enter leads, how numbers are read in the locale's form and converted,
 * and how descriptions and links are treated. Boxes are known by number; among those used here, 0
 * is latitude, 2 elevation, 3 the name, 4 the link, 13 proximity and 14 speed. WaypointEditor is
 * tested separately on top of these rules.
 */
#include "editor/FieldRules.h"
#include "store/WaypointRecord.h"
#include "support/TemporaryFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace wq {

TEST(FieldRulesTest, KeyFilters)
{
    // One key typed into one box under a given decimal symbol, and whether the box keeps it.
    struct Case {
        int box;
        int key;
        QChar decimalSymbol;
        bool kept;
    };
    // Box 0 takes digits, signs and the current decimal symbol only, so '.' and ',' swap roles
    // with the locale. Box 14 takes whole numbers, hence neither point nor sign. Boxes 3 and 4
    // hold free text.
    const Case cases[] = {
        {0, '5', '.', true},  {0, '.', '.', true},   {0, '-', '.', true},  {0, '+', '.', true},
        {0, 'a', '.', false}, {0, ',', '.', false},  {0, ',', ',', true},  {0, '.', ',', false},
        {13, KeyCode::Backspace, '.', true},          {2, KeyCode::CtrlV, '.', true},
        {14, '7', '.', true}, {14, '.', '.', false}, {14, '-', '.', false},
        {14, KeyCode::CtrlC, '.', true},              {14, KeyCode::Enter, '.', false},
        {3, '@', '.', true},  {4, '\\', '.', true},
    };
    // Editing shortcuts reach the key filter as control characters. They must pass in the number
    // boxes too, or copy, paste and undo from the keyboard would stop working there.
    for (const int key : {KeyCode::CtrlA, KeyCode::CtrlC, KeyCode::CtrlV, KeyCode::CtrlX,
                          KeyCode::CtrlY, KeyCode::CtrlZ}) {
        for (const int box : {0, 2, 13, 14})
            EXPECT_TRUE(boxAcceptsKey(box, key, '.')) << "box " << box << " key " << key;
    }
    for (const Case& c : cases) {
        EXPECT_EQ(boxAcceptsKey(c.box, c.key, c.decimalSymbol), c.kept)
            << "box " << c.box << " key " << c.key;
    }
}

TEST(FieldRulesTest, FocusAfterEnter)
{
    using K = FocusTarget::Kind;
    EXPECT_EQ(focusAfterEnter(0), (FocusTarget{K::Box, 1}));
    EXPECT_EQ(focusAfterEnter(2), (FocusTarget{K::Box, 3}));
    // Enter in box 3 jumps over 4 and 5, and box 11 leads on to the phone fields, the last of
    // which leads to the tree. Boxes 4 and 14 have no next target and give nullopt.
    EXPECT_EQ(focusAfterEnter(3), (FocusTarget{K::Box, 6}));
    EXPECT_EQ(focusAfterEnter(10), (FocusTarget{K::Box, 11}));
    EXPECT_EQ(focusAfterEnter(11), (FocusTarget{K::Phone, 0}));
    EXPECT_EQ(focusAfterEnter(13), (FocusTarget{K::Box, 14}));
    EXPECT_EQ(focusAfterEnter(4), std::nullopt);
    EXPECT_EQ(focusAfterEnter(14), std::nullopt);
    EXPECT_EQ(focusAfterPhoneEnter(2), (FocusTarget{K::Phone, 3}));
    EXPECT_EQ(focusAfterPhoneEnter(3), (FocusTarget{K::Tree, 0}));
}

TEST(FieldRulesTest, LocaleNumbers)
{
    EXPECT_EQ(parseLocaleNumber(" 12.5 ", '.'), 12.5);
    EXPECT_EQ(parseLocaleNumber("-0,5", ','), -0.5);
    // Only the given symbol separates decimals, so a point is an error in a comma locale and is
    // not read as a thousands separator.
    EXPECT_EQ(parseLocaleNumber("12.5", ','), std::nullopt);
    EXPECT_EQ(parseLocaleNumber("abc", '.'), std::nullopt);
    EXPECT_EQ(parseLocaleNumber("", '.'), std::nullopt);
    // Too large for a double. Overflow counts as no number, so infinity does not get into a
    // record.
    EXPECT_EQ(parseLocaleNumber("1e999", '.'), std::nullopt);
    // A stored field is a QVariant that may hold text in the locale's form or a real number, and
    // both must be readable.
    EXPECT_EQ(storedNumber(QStringLiteral("3,25"), ','), 3.25);
    EXPECT_EQ(storedNumber(QVariant(7.5), ','), 7.5);
}

TEST(FieldRulesTest, DefaultProximityKeepsTheFloorAndConvertsFeetToMetres)
{
    // In metric mode the default is 10 m for each km/h, which is 36 seconds of travel, but at
    // least 400 m: 30 gives 300 and is raised to 400, while 50 gives 500.
    EXPECT_EQ(defaultProximity(30, true, '.'), "400.0");
    EXPECT_EQ(defaultProximity(50, true, '.'), "500.0");
    // The result is in metres in both modes. 60 mph over 36 seconds is 3168 ft, or 965.6 m; 10 mph
    // would be 528 ft, so the floor applies.
    EXPECT_EQ(defaultProximity(60, false, '.'), "965.6");
    EXPECT_EQ(defaultProximity(10, false, ','), "402,0"); // 1319 ft floor
    EXPECT_EQ(proximityForDisplay(QStringLiteral("965.6"), false, '.'), "3168.0");
}

TEST(FieldRulesTest, TimeAtSpeed)
{
    // 50 km/h is 13.89 m/s, so 500 m takes 36 seconds.
    EXPECT_EQ(timeAtSpeedCaption(500, 50, true, '.'), " ( 36 seconds) ");
    // 3.6 km/h is 1 m/s, so 1.2 m takes 1.2 seconds, which rounds to 1 and needs the singular.
    EXPECT_EQ(timeAtSpeedCaption(1.2, 3.6, true, '.'), " ( 1 second) ");
    // 0.1 m at 50 km/h is under a hundredth of a second and rounds to 0, for which there is no
    // caption. A speed of 0 has none either, as it cannot be divided by.
    EXPECT_EQ(timeAtSpeedCaption(0.1, 50, true, '.'), std::nullopt);
    EXPECT_EQ(timeAtSpeedCaption(0, 50, true, '.'), std::nullopt);
    EXPECT_EQ(timeAtSpeedCaption(500, 0, true, '.'), std::nullopt);
    // 1609.344 m is a mile: 60 s at 60 mph.
    EXPECT_EQ(timeAtSpeedCaption(1609.344, 60, false, '.'), " ( 60 seconds) ");
}

TEST(FieldRulesTest, DescriptionCaptionAndCut)
{
    EXPECT_EQ(descriptionCaption(true, ""), "Enter description below and click here when done");
    EXPECT_EQ(descriptionCaption(false, "x"), "Click to edit");
    EXPECT_EQ(descriptionCaption(false, ""), "Click to create");

    // 6000 characters in all. The limit is 5650, so 10 of the 20 b's are left after the 5640 a's,
    // and none of the trailing blanks.
    const QString text = QString(5640, 'a') + QString(20, 'b') + QString(340, ' ');
    EXPECT_EQ(cutDescription(text), QString(5640, 'a') + QString(10, 'b'));
    // Trimming takes blanks from the end only as far as the line break, which is kept, as is the
    // blank before it.
    EXPECT_EQ(cutDescription("a \r\n  "), "a \r\n");
}

TEST(FieldRulesTest, CoordinateBlockWithEitherDecimalSymbol)
{
    WaypointRecord w;
    w.Latitude = QStringLiteral("51.500000");
    w.Longitude = QStringLiteral("-0.120000");
    w.Elevation = QStringLiteral("10.00");
    const QString expected = QStringLiteral(
        "<!- Inserted by Wayquill Editor -->\r\n"
        "<hr><font color=BLUE size=+2><center><br>Geo. coordinates are:- <br><br>"
        "<font color=RED>Longitude = -0.120000<br>Latitude = 51.500000<br></font>"
        "<font color=MAGENTA size=+1><b>Elevation = 10.00(m) 32.81 (ft)</b></font><br><hr>");
    EXPECT_EQ(coordinateBlock(w, '.'), expected);

    w.Latitude = QStringLiteral("51,500000");
    w.Longitude = QStringLiteral("-0,120000");
    w.Elevation = QStringLiteral("10,00");
    // The comma form is made from the same text by changing only the numbers, which proves that
    // the wording and markup do not depend on the locale. 10 m is 32.81 ft in both.
    QString comma = expected;
    comma.replace("51.5", "51,5").replace("-0.12", "-0,12").replace("10.00", "10,00").replace("32.81", "32,81");
    EXPECT_EQ(coordinateBlock(w, ','), comma);
}

TEST(FieldRulesTest, TypedLinks)
{
    // Only a file link, in either case, is turned into a path, with its %20 decoded. A plain path
    // is trimmed and otherwise kept, since "%2C" may really be part of a file name, and other
    // kinds of address stay as typed.
    const std::pair<QString, QString> cases[] = {
        {"file:///srv/My%20Pictures/a.jpg", "/srv/My Pictures/a.jpg"},
        {"FILE:///srv/a.jpg", "/srv/a.jpg"},
        {"file://", ""},
        {"  /srv/My Pictures/a.jpg  ", "/srv/My Pictures/a.jpg"},
        {"/srv/a%2Cb.jpg", "/srv/a%2Cb.jpg"},
        {"http://example.org/My%20Page.html", "http://example.org/My%20Page.html"},
        {"HTTPS://example.org/a b", "HTTPS://example.org/a b"},
        {"ftp://host/x", "ftp://host/x"},
        {"mailto:someone@example.org", "mailto:someone@example.org"},
    };
    for (const auto& [typed, link] : cases)
        EXPECT_EQ(linkFromTyped(typed), link) << typed.toStdString();

    // A web address is not looked up and counts as existing, and so does an empty link. Only a
    // path is checked on the disk.
    EXPECT_TRUE(linkTargetExists("http://example.org/missing.jpg"));
    EXPECT_TRUE(linkTargetExists(""));
    EXPECT_FALSE(linkTargetExists("/no/such/file.jpg"));
    EXPECT_FALSE(usableDialogFileName("http://example.org/a.jpg"));
    EXPECT_TRUE(usableDialogFileName("/srv/a.jpg"));
}

TEST(FieldRulesTest, TourGuideLinks)
{
    // "TourGuide" must be spelled in exactly this case, with anything allowed before it and digits
    // optional after it. The extension must be mp3 but may be in either case.
    const std::pair<QString, bool> cases[] = {
        {"/audio/MuseumTourGuide01.mp3", true},
        {"/audio/tourguide01.mp3", false},
        {"/audio/TourGuide.mp3", true},
        {"/audio/TourGuide.mp", false},
        {"/audio/TourGuide01.MP3", true},
        {"/audio/TourGuide01.wav", false},
        {"/no/such/folder/", false},
    };
    for (const auto& [link, expected] : cases) {
        WaypointRecord w;
        w.Link = link;
        EXPECT_EQ(IsTourGuideLink(w), expected) << link.toStdString();
    }

    QTemporaryDir folder;
    WaypointRecord w;
    // A link that ends in a separator stands for a folder and is judged by the files in it. The
    // separator is added here because QTemporaryDir gives its path without one.
    w.Link = folder.path() + QDir::separator();
    EXPECT_FALSE(IsTourGuideLink(w));
    // The file is empty: the name alone decides.
    test::writeFile(QDir(folder.path()).filePath("intro_TourGuide.MP3"), {});
    EXPECT_TRUE(IsTourGuideLink(w));
}

} // namespace wq
