/*
 * Runs WaypointEditor against recording widgets and a scripted user interface. Text goes from a
 * box through validation into the working copy app.CurrentWaypoint, and reaches the store only on
 * a commit by validateUserInput or a rename; undo goes the other way and reloads the stored
 * record. Distances are kept in metres as text and converted only for display. A test therefore
 * calls load first, and sets the decimal symbol before that if it needs a comma.
 */
#include "editor/WaypointEditor.h"

#include "context/WaypointOperations.h"
#include "editor/RecordingEditorWidgets.h"
#include "formats/gpx/GpxReader.h"
#include "formats/gpx/GpxWriter.h"
#include "support/AppFixture.h"
#include "support/OpenDocument.h"
#include "support/TemporaryFiles.h"
#include "text/TextHelpers.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace wq {

namespace {

// These texts are compared whole with the messages shown, so a change of wording in the editor
// must be made here as well.
const QString kBlankName = QStringLiteral("Invalid Waypoint Name - can't be blank");
const QString kLatitudeRange = QStringLiteral("Latitude out of range +/- 90.0}");
const QString kLongitudeRange = QStringLiteral("Longitude out of range +/- 179.999999}");
const QString kProximityQuestion = QStringLiteral(
    "Are you sure that the Proximity distance you entered is correct?\r\n"
    "It seems to be outside normal limits-but it may work on your intended target device.");

// widgets stands before editor because the editor is constructed with a reference to it, and
// members are initialised in the order of their declaration.
class WaypointEditorTest : public test::AppTest<> {
protected:
    test::RecordingEditorWidgets widgets;
    WaypointEditor editor{app, widgets};

    // The unit mode is set first because show() converts by it. Changed is cleared last, so that a
    // test sees only what its own steps do to the flag.
    void load(const QStringList& names, bool metric = true)
    {
        app.settings.MetricMode = metric;
        test::openDocument(app, names, kColourBlue);
        ShowCurrentWaypoint(app);
        editor.show();
        app.document.Changed = false;
    }

    // Types a whole entry into a box and leaves it; gives the Cancel result.
    bool enter(int box, const QString& text)
    {
        widgets.boxes[box] = text;
        // True means that the entry was refused. The editor has then put the last valid value back
        // into the box.
        return editor.validateBox(box);
    }
};

} // namespace

TEST_F(WaypointEditorTest, ShowFillsTheBoxesInFeetWithLabelsAndDisablesUndo)
{
    WaypointRecord r;
    r.Name = "Hill";
    r.Elevation = QStringLiteral("30.48");
    r.Proximity = QStringLiteral("304.8");
    r.Speed = QStringLiteral("60");
    // The blanks around the name must be dropped before the lookup, or the index below would not
    // be that of "Pin , Red".
    r.Symbol = QStringLiteral(" Pin , Red ");
    r.Description = "d";
    r.City = "Town";
    r.Fax = "123";
    r.Link = "/no/such/picture.jpg";
    app.store.append(r);
    app.document.Loaded = true;
    app.document.CurrentIndex = 1;
    ShowCurrentWaypoint(app);
    // Switched on beforehand, so that the false expected below is known to come from show().
    widgets.enabled[EditorControl::Undo] = true;
    editor.show();

    // 30.48 m is 100 ft and 304.8 m is 1000 ft. The speed is shown as stored, with no conversion.
    EXPECT_EQ(widgets.boxes[2], "100.00");
    EXPECT_EQ(widgets.boxes[13], "1000.0");
    EXPECT_EQ(widgets.boxes[14], "60");
    EXPECT_EQ(widgets.boxes[8], "Town");
    EXPECT_EQ(widgets.phones[2], "123");
    EXPECT_EQ(widgets.units, (UnitLabels{"Feet", "Feet", "    Select Feet and mph in POI Loader"}));
    EXPECT_EQ(widgets.symbolIndex, symbolNames().indexOf("Pin , Red"));
    EXPECT_EQ(widgets.descriptionCaption, "Click to edit");
    // Light yellow marks a link whose file does not exist.
    EXPECT_EQ(widgets.linkBackground, kColourLightYellow);
    EXPECT_EQ(widgets.linkToolTip, "/no/such/picture.jpg");
    EXPECT_TRUE(widgets.timeVisible);
    EXPECT_FALSE(widgets.enabled[EditorControl::Undo]);
    EXPECT_TRUE(widgets.enabled[EditorControl::InsertCoordinates]);

    // Only the mode changes. The same record, still in metres, now appears unconverted, so
    // switching units must not rewrite stored values.
    app.settings.MetricMode = true;
    editor.show();
    EXPECT_EQ(widgets.boxes[2], "30.48");
    EXPECT_EQ(widgets.units, (UnitLabels{"Metres", "Metres", "Select Meters and kph in POI Loader"}));
}

TEST_F(WaypointEditorTest, CoordinateBounds)
{
    load({"A"});
    struct Case {
        int box;
        QString typed;
        bool refused;
        QString shown;
    };
    // The order matters: after a refusal the box shows the last value accepted in an earlier row.
    // 90.0000001 is refused although six places would make it 90.000000, and 179.9999996 because
    // they make it 180.000000, so both the typed and the rounded value must be within bounds.
    const Case cases[] = {
        {0, "90", false, "90.000000"},      {0, "-90", false, "-90.000000"},
        {0, "90.0000001", true, "-90.000000"}, {0, "abc", true, "-90.000000"},
        {0, " 12.5 ", false, "12.500000"},  {1, "179.999999", false, "179.999999"},
        {1, "180", true, "179.999999"},     {1, "-180", true, "179.999999"},
        {1, "", true, "179.999999"},        {1, "-179.999999", false, "-179.999999"},
        {1, "179.9999996", true, "-179.999999"}, // held as 180.000000
    };
    for (const Case& c : cases) {
        ui.messages.clear();
        EXPECT_EQ(enter(c.box, c.typed), c.refused) << c.typed.toStdString();
        EXPECT_EQ(widgets.boxes[c.box], c.shown) << c.typed.toStdString();
        EXPECT_EQ(ui.messageTexts(), c.refused ? QStringList{c.box == 0 ? kLatitudeRange : kLongitudeRange}
                                               : QStringList{});
        if (c.refused) {
            EXPECT_EQ(ui.lastMessage().icon, MessageIcon::Critical);
        }
    }
    // The refused entries left no trace in the working copy, which holds the last accepted
    // latitude.
    EXPECT_EQ(app.CurrentWaypoint.Latitude, "12.500000");
}

TEST_F(WaypointEditorTest, ElevationAndProximityInFeet)
{
    load({"A"}, false);
    // Entered one after the other: "12-3" leaves the value before it.
    const struct {
        int box;
        const char* typed;
        const char* stored;
        const char* shown;
    } entries[] = {
        {2, "100", "30.48", "100.00"},
        {2, "12-3", "30.48", "100.00"},
        {2, "  ", "0.00", "0.00"},
        {13, "1000", "304.8", "1000.0"},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.typed);
        enter(e.box, e.typed);
        // Bound after enter() has run, so it refers to the value just stored. The expected text
        // shows the precision kept: two places for elevation, one for proximity.
        const QVariant& stored =
            e.box == 2 ? app.CurrentWaypoint.Elevation : app.CurrentWaypoint.Proximity;
        EXPECT_EQ(stored, e.stored);
        EXPECT_EQ(widgets.boxes[e.box], e.shown);
    }
    // 304.8 m lies within the usual proximity limits, so not even the question about it may
    // appear.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(WaypointEditorTest, EmptyNumberBoxesBecomeZeroInACommaLocale)
{
    app.decimalSymbol = ',';
    load({"A"});
    // A value other than zero, so that the "0,00" below must come from the empty box.
    app.CurrentWaypoint.Elevation = QStringLiteral("5,00");
    enter(2, "");
    EXPECT_EQ(app.CurrentWaypoint.Elevation, "0,00");
    enter(13, "12,5");
    EXPECT_EQ(app.CurrentWaypoint.Proximity, "12,5");
}

TEST_F(WaypointEditorTest, ProximityQuestionBounds)
{
    load({"A"});
    // 10 and 16384 are both still within the limits, and 0 is accepted as no proximity at all.
    // Just outside, at 9.9 and 16384.1, the question appears.
    const std::pair<QString, bool> cases[] = {
        {"5", true}, {"0", false}, {"10", false}, {"9.9", true}, {"16384", false}, {"16384.1", true}};
    for (const auto& [typed, asked] : cases) {
        ui.messages.clear();
        // Even an unusual value is not refused. The question offers only OK, and the entry stays,
        // as the "5.0" stored at the end shows.
        EXPECT_FALSE(enter(13, typed));
        EXPECT_EQ(ui.messages.size(), asked ? 1u : 0u) << typed.toStdString();
        if (asked) {
            EXPECT_EQ(ui.lastMessage(),
                      (Message{kProductCaption, MessageIcon::Question, MessageButtons::Ok, kProximityQuestion}));
        }
    }
    enter(13, "5");
    EXPECT_EQ(app.CurrentWaypoint.Proximity, "5.0");
}

TEST_F(WaypointEditorTest, SpeedSetsTheDefaultProximityAndTheTime)
{
    load({"A"});
    // 30 km/h would give 300 m, which is below the floor of 400 m.
    enter(14, "30");
    EXPECT_EQ(app.CurrentWaypoint.Proximity, "400.0");
    EXPECT_EQ(widgets.boxes[13], "400.0");

    // Back to zero, because the speed supplies a default only where no proximity is set. 50 km/h
    // then gives 500 m, which takes 36 seconds.
    app.CurrentWaypoint.Proximity = QStringLiteral("0.0");
    enter(14, "50");
    EXPECT_EQ(app.CurrentWaypoint.Proximity, "500.0");
    EXPECT_EQ(widgets.timeCaption, " ( 36 seconds) ");
    EXPECT_TRUE(widgets.timeVisible);

    // An existing proximity stays; an unchanged speed text sets nothing.
    enter(14, "80");
    EXPECT_EQ(app.CurrentWaypoint.Proximity, "500.0");
    app.CurrentWaypoint.Proximity = QStringLiteral("0.0");
    enter(14, "80");
    EXPECT_EQ(app.CurrentWaypoint.Proximity, "0.0");
    // With a proximity of zero there is no distance to time, so the label has to be hidden.
    EXPECT_FALSE(widgets.timeVisible);

    // A speed that cannot be read becomes 0. This differs from the coordinate and elevation boxes,
    // which go back to the value before.
    enter(14, "x");
    EXPECT_EQ(app.CurrentWaypoint.Speed, "0");
    EXPECT_EQ(widgets.boxes[14], "0");
}

TEST_F(WaypointEditorTest, SpeedInFeetMode)
{
    load({"A"}, false);
    // 60 mph gives 3168 ft. The record holds this as 965.6 m, and the box shows it converted back
    // to feet.
    enter(14, "60");
    EXPECT_EQ(app.CurrentWaypoint.Proximity, "965.6");
    EXPECT_EQ(widgets.boxes[13], "3168.0");
}

TEST_F(WaypointEditorTest, FilteredKeysBeepAndEveryKeyMarksTheDocumentChanged)
{
    load({"A"});
    // Each refused key beeps once, which makes three. The flag below is set although none of them
    // altered any text.
    EXPECT_FALSE(editor.keyPress(14, '.'));
    EXPECT_FALSE(editor.keyPress(14, '-'));
    EXPECT_FALSE(editor.keyPress(0, 'q'));
    EXPECT_EQ(ui.beeps, 3);
    EXPECT_TRUE(app.document.Changed);

    app.document.Changed = false;
    EXPECT_TRUE(editor.keyPress(0, KeyCode::CtrlC));
    EXPECT_TRUE(editor.keyPress(14, '4'));
    EXPECT_TRUE(editor.keyPress(3, 'q'));
    EXPECT_EQ(ui.beeps, 3);
    EXPECT_TRUE(app.document.Changed);
}

TEST_F(WaypointEditorTest, EnterValidatesAndMovesTheFocus)
{
    load({"A"});
    // Enter has to do what leaving the box does: the text is trimmed and stored before the focus
    // moves on to the first phone field.
    widgets.boxes[11] = "  PC1  ";
    editor.keyPress(11, KeyCode::Enter);
    EXPECT_EQ(app.CurrentWaypoint.PostalCode, "PC1");
    ASSERT_EQ(widgets.focusMoves.size(), 1u);
    EXPECT_EQ(widgets.focusMoves.back(), (FocusTarget{FocusTarget::Kind::Phone, 0}));

    // The speed box has no next target, so the number of moves stays at 1.
    editor.keyPress(14, KeyCode::Enter);
    EXPECT_EQ(widgets.focusMoves.size(), 1u);

    // Entry 3 of the phone fields is the e-mail address. It is the last one, so Enter leads to the
    // tree.
    widgets.phones[3] = " a@b.org ";
    editor.phoneKeyPress(3, KeyCode::Enter);
    EXPECT_EQ(app.CurrentWaypoint.Email, "a@b.org");
    EXPECT_EQ(widgets.focusMoves.back(), (FocusTarget{FocusTarget::Kind::Tree, 0}));
}

TEST_F(WaypointEditorTest, RefusedRenames)
{
    load({"Alpha", "Beta"});
    // "ALPHA" is the waypoint's own name in another case. The search for a duplicate ignores case
    // and finds the record itself, so this is refused just like the name of the other record.
    const std::pair<QString, QString> cases[] = {
        {"   ", kBlankName},
        {"ALPHA", "Sorry - a waypoint called \"ALPHA\" already exists"},
        {"beta", "Sorry - a waypoint called \"beta\" already exists"},
    };
    for (const auto& [typed, message] : cases) {
        EXPECT_TRUE(enter(3, typed));
        EXPECT_EQ(ui.lastMessage(), (Message{kProductCaption, MessageIcon::Critical, MessageButtons::Ok, message}));
        EXPECT_EQ(widgets.boxes[3], "Alpha");
    }
    EXPECT_EQ(app.store.at(1).Name, "Alpha");
    // A refused rename must leave nothing behind: no changed flag, no new key in the tree and no
    // new name in the store.
    EXPECT_FALSE(app.document.Changed);
    EXPECT_TRUE(view.renamedNodes.isEmpty());
}

TEST_F(WaypointEditorTest, RenameIsCommittedAtOnceWithTheNodeReKeyedAndRed)
{
    load({"Alpha", "Beta"});
    // Both edits are in the working copy only. The rename commits the whole copy, so the city is
    // stored with it, while the selection is switched back on and the node turns red.
    app.CurrentWaypoint.Selected = false;
    app.CurrentWaypoint.City = "pending";
    EXPECT_FALSE(enter(3, "  Gamma  "));
    EXPECT_EQ(widgets.boxes[3], "Gamma");
    // The view notes a rename as the old key, ">" and the new key. The node keeps its place and is
    // not removed and added again.
    EXPECT_EQ(view.renamedNodes, QStringList{"Alpha>Gamma"});
    const WaypointRecord stored = app.store.at(1);
    EXPECT_EQ(stored.Name, "Gamma");
    EXPECT_EQ(stored.NodeColour, kColourRed);
    EXPECT_TRUE(stored.Selected);
    EXPECT_EQ(stored.City, "pending");
    EXPECT_TRUE(app.document.Changed);

    // A name that is only a number gets "#" in front, and the box must show the name as stored.
    // "Gamma" is gone afterwards, since the record was renamed and not copied.
    EXPECT_FALSE(enter(3, "42"));
    EXPECT_EQ(app.store.at(1).Name, "#42");
    EXPECT_EQ(widgets.boxes[3], "#42");
    EXPECT_FALSE(app.store.contains("Gamma"));
}

TEST_F(WaypointEditorTest, LinkValidationAndColours)
{
    load({"A"});
    QTemporaryDir folder;
    // The blank in the name becomes %20 in the link, so the test fails if the typed link is not
    // decoded. The file has to exist too, or the box would turn yellow and not grey.
    const QString picture = QDir(folder.path()).filePath("My Pictures.jpg");
    test::writeFile(picture, {});

    enter(4, "file://" + PathToLink(picture, false));
    EXPECT_EQ(app.CurrentWaypoint.Link, picture);
    EXPECT_EQ(widgets.boxes[4], picture);
    EXPECT_EQ(widgets.linkToolTip, picture);
    EXPECT_EQ(widgets.linkBackground, kColourLightGrey);

    // The name alone makes this a tour guide link, so its marker is shown even though the missing
    // file turns the box yellow.
    enter(4, "/no/such/TourGuide01.mp3");
    EXPECT_EQ(widgets.linkBackground, kColourLightYellow);
    EXPECT_TRUE(widgets.tourGuideVisible);
    widgets.linkText = kColourLightYellow; // mid-blink
    // Blinking may have left the text in the background's yellow. On entering the box both colours
    // must be set, or the link could not be read while it is edited.
    editor.boxGotFocus(4);
    EXPECT_EQ(widgets.linkBackground, kColourLightGrey);
    EXPECT_EQ(widgets.linkText, kColourMagenta);

    // Only the outer blanks go. %20 stays, as this is not a file link, and the box is grey because
    // web addresses are not looked up.
    enter(4, "  https://example.org/a%20b.jpg ");
    EXPECT_EQ(app.CurrentWaypoint.Link, "https://example.org/a%20b.jpg");
    EXPECT_EQ(widgets.linkBackground, kColourLightGrey);
    EXPECT_FALSE(widgets.tourGuideVisible);

    enter(4, "   ");
    EXPECT_EQ(app.CurrentWaypoint.Link, "");
    EXPECT_EQ(widgets.linkToolTip, "");
}

// A web address is kept as typed through the file; a file link becomes a path and comes back as one.
TEST_F(WaypointEditorTest, TypedLinksSurviveSaveAndReopen)
{
    QTemporaryDir folder;
    const QString picture = QDir(folder.path()).filePath("My Pictures/a b.jpg");
    const struct {
        QString typed;
        QString link;
    } cases[] = {
        {"http://example.org/a%20b.jpg", "http://example.org/a%20b.jpg"},
        {" https://example.org/a b?x=1&y=\"2\" ", "https://example.org/a b?x=1&y=\"2\""},
        {"ftp://example.org/pub/a.jpg", "ftp://example.org/pub/a.jpg"},
        {"mailto:someone@example.org", "mailto:someone@example.org"},
        {"www.uferlos-festival.de", "www.uferlos-festival.de"},
        {QString::fromUtf16(u"WWW.example.ru/\u041C\u0438\u0440"),
         QString::fromUtf16(u"WWW.example.ru/\u041C\u0438\u0440")},
        {"file://" + PathToLink(picture, false), picture},
        {picture, picture},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Drops the record read back in the previous round, so that load starts from an empty
        // store.
        app.store.clear();
        load({"A"});
        enter(4, c.typed);
        // enter() has changed only the working copy. The file is written from the store, so
        // without this commit the typed link would not be in it.
        editor.validateUserInput();
        app.document.SelectedCount = 1;
        app.document.FileName = QDir(folder.path()).filePath("links.gpx");
        ASSERT_TRUE(WriteGPX(app));

        ASSERT_TRUE(OpenGPX(app));
        ShowCurrentWaypoint(app);
        editor.show();
        // Compared as std::string so that a failure prints readable text, also for the address
        // with Cyrillic letters.
        EXPECT_EQ(app.store.at(1).Link.toStdString(), c.link.toStdString());
        EXPECT_EQ(widgets.boxes[4].toStdString(), c.link.toStdString());
    }
}

TEST_F(WaypointEditorTest, LinkDialog)
{
    load({"A"});
    widgets.boxes[4] = "http://example.org/a.jpg";
    // An empty answer is a cancelled dialog. The link stays as it was, but the document is already
    // marked as changed and Undo is enabled.
    ui.openAnswers.push_back(std::nullopt);
    editor.chooseLinkFile();
    ASSERT_EQ(ui.openRequests.size(), 1u);
    const OpenDialogRequest& request = ui.openRequests[0];
    EXPECT_EQ(request.title, "Select an existing file to use as link");
    EXPECT_EQ(request.filter,
              "JPG files (*.jpg)|*.jpg|JPEG files (*.jpeg)|*.jpeg|Bitmap files (*.bmp)|*.bmp|"
              "MP3 files (*.mp3)|*.mp3|WAV files (*.wav)|*.wav|All files (*.*)|*.*");
    EXPECT_EQ(request.filterIndex, 1);
    EXPECT_FALSE(request.offerReadOnlyBox);
    // A web address is no use as a file name for the dialog, so the dialog opens without one.
    EXPECT_EQ(request.fileName, "");
    EXPECT_EQ(app.CurrentWaypoint.Link, "");
    EXPECT_TRUE(app.document.Changed);
    EXPECT_TRUE(widgets.enabled[EditorControl::Undo]);

    widgets.boxes[4] = "file:///srv/My%20Pictures/a.jpg";
    ui.openAnswers.push_back(OpenDialogResult{"/srv/b c.jpg", false});
    editor.chooseLinkFile();
    // The box held a file link, which must be decoded into a path before the dialog can start from
    // it.
    EXPECT_EQ(ui.openRequests[1].fileName, "/srv/My Pictures/a.jpg");
    EXPECT_EQ(app.CurrentWaypoint.Link, "/srv/b c.jpg");
    EXPECT_EQ(widgets.linkBackground, kColourLightYellow);
}

TEST_F(WaypointEditorTest, CoordinateBlockOncePerShowing)
{
    load({"A"});
    // A latitude and longitude still at zero count as not filled in. The editor then only explains
    // the button, and neither adds text nor opens the frame.
    editor.insertCoordinateBlock();
    EXPECT_EQ(ui.lastMessage(),
              (Message{kProductCaption, MessageIcon::None, MessageButtons::Ok,
                       "This button adds Longitude / Latitude /Elevation\r\ninformation to the "
                       "Description\r\n\r\nPlease fill that information in first!"}));
    EXPECT_EQ(widgets.description, "");
    EXPECT_FALSE(editor.descriptionFrameOpen());

    app.CurrentWaypoint.Latitude = QStringLiteral("51.500000");
    app.CurrentWaypoint.Longitude = QStringLiteral("-0.120000");
    // Present only in the widget, not yet in the record. The block must be added after this text,
    // or what the user has just typed would be lost.
    widgets.description = "Typed";
    editor.insertCoordinateBlock();
    EXPECT_TRUE(editor.descriptionFrameOpen());
    EXPECT_TRUE(widgets.description.startsWith("Typed<!- Inserted by Wayquill Editor -->\r\n"));
    EXPECT_EQ(app.CurrentWaypoint.Description, widgets.description);
    EXPECT_FALSE(widgets.enabled[EditorControl::InsertCoordinates]);

    const QString once = widgets.description;
    // A second press must not add the block twice. Showing a waypoint again, as below, makes the
    // button usable once more.
    editor.insertCoordinateBlock();
    EXPECT_EQ(widgets.description, once);
    editor.show();
    EXPECT_TRUE(widgets.enabled[EditorControl::InsertCoordinates]);
}

TEST_F(WaypointEditorTest, DescriptionFrameSlidesInFortyFiveTwipSteps)
{
    load({"A"});
    editor.toggleDescriptionFrame();
    EXPECT_TRUE(widgets.descriptionFrameVisible);
    EXPECT_EQ(widgets.descriptionCaption, "Enter description below and click here when done");
    // One height is set beforehand, then 121 follow from 0 to 5400 in steps of 45, which makes
    // 122. Events are pumped once for each of the 121, so that every step gets drawn.
    EXPECT_EQ(widgets.frameHeights.size(), 2 + 5400 / 45);
    EXPECT_EQ(widgets.frameHeights[1], 0);
    EXPECT_EQ(widgets.frameHeights.back(), 5400);
    EXPECT_EQ(ui.eventPumps, 1 + 5400 / 45);
    EXPECT_TRUE(app.document.Changed);

    widgets.frameHeights.clear();
    editor.toggleDescriptionFrame();
    EXPECT_FALSE(widgets.descriptionFrameVisible);
    // Closing also takes 120 steps of 45 and so runs from 5415 down to 15, not to 0.
    EXPECT_EQ(widgets.frameHeights[1], 5415);
    EXPECT_EQ(widgets.frameHeights.back(), 15);
    EXPECT_EQ(widgets.descriptionCaption, "Click to create");
}

TEST_F(WaypointEditorTest, DescriptionValidationCutsAndTrims)
{
    load({"A"});
    // The description is empty on both sides, so validating it is no edit and must not set the
    // flag.
    editor.validateDescription();
    EXPECT_FALSE(app.document.Changed);

    widgets.description = QString(6000, 'x') + "   ";
    editor.validateDescription();
    // The limit is 5650 characters, and the shortened text must go back into the widget as well,
    // so that it shows what is stored.
    EXPECT_EQ(app.CurrentWaypoint.Description, QString(5650, 'x'));
    EXPECT_EQ(widgets.description, QString(5650, 'x'));
    EXPECT_TRUE(app.document.Changed);
}

TEST_F(WaypointEditorTest, UndoAsksAndShowsTheStoredWaypointOnYes)
{
    load({"A"});
    // Not committed, so the store still has the empty city that undo brings back.
    app.CurrentWaypoint.City = "edited";
    ui.answers.push_back(Answer::No);
    editor.undo();
    // The question has No as its default, so that a stray Enter does not discard the edits.
    EXPECT_EQ(ui.lastMessage(), (Message{kProductCaption, MessageIcon::Question, MessageButtons::YesNo,
                                         "Discard any changes to this entry?", Answer::No}));
    EXPECT_EQ(app.CurrentWaypoint.City, "edited");

    ui.answers.push_back(Answer::Yes);
    editor.undo();
    EXPECT_EQ(app.CurrentWaypoint.City, "");
    // One showing comes from load and one from the undo that was confirmed. Answering No must not
    // show the waypoint again.
    EXPECT_EQ(view.shown.size(), 2);
}

// A marker dragged on the map types its place into the boxes as the user would, in the locale's
// form; the edit is not committed, so UNDO takes it back.
TEST_F(WaypointEditorTest, TypedCoordinatesAreValidatedInTheLocalesFormAndUndone)
{
    app.decimalSymbol = QLatin1Char(',');
    load({"A"});
    widgets.enabled[EditorControl::Undo] = false;
    // Given as numbers but written with the locale's comma and rounded to six places, so that box
    // validation can read them back.
    editor.typeCoordinates(47.26543219, -11.4);
    EXPECT_EQ(widgets.boxes[0], "47,265432");
    EXPECT_EQ(widgets.boxes[1], "-11,400000");
    EXPECT_EQ(app.CurrentWaypoint.Latitude, "47,265432");
    EXPECT_EQ(app.CurrentWaypoint.Longitude, "-11,400000");
    EXPECT_TRUE(app.document.Changed);
    EXPECT_TRUE(widgets.enabled[EditorControl::Undo]);
    // The stored record must stay as it was, since undo takes its values from there.
    EXPECT_EQ(app.store.at(1).Latitude, "0.000000");

    // -85.0511287798066 rounds to -85,051129. 179.999999 is the largest longitude allowed and must
    // get through rounding and validation without a message.
    editor.typeCoordinates(-85.0511287798066, 179.999999);
    EXPECT_EQ(app.CurrentWaypoint.Latitude, "-85,051129");
    EXPECT_EQ(app.CurrentWaypoint.Longitude, "179,999999");
    EXPECT_TRUE(ui.messages.empty());

    ui.answers.push_back(Answer::Yes);
    editor.undo();
    EXPECT_EQ(app.CurrentWaypoint.Latitude, "0.000000");
    EXPECT_EQ(app.CurrentWaypoint.Longitude, "0.000000");
}

TEST_F(WaypointEditorTest, CommitRunsEveryBoxAndKeepsRefusedValues)
{
    load({"A"});
    // Out of range, so the latitude falls back to the stored zero. The commit still goes on with
    // the other boxes and does not stop at the first refusal.
    widgets.boxes[0] = "95";
    widgets.boxes[1] = "10.5";
    widgets.boxes[8] = " City ";
    widgets.boxes[13] = "5";
    widgets.phones[0] = " 0123 ";
    widgets.description = "About";
    editor.validateUserInput();
    // The messages come in the order of the boxes, latitude before proximity. The second is only a
    // question, so that 5 is stored all the same.
    EXPECT_EQ(ui.messageTexts(), (QStringList{kLatitudeRange, kProximityQuestion}));
    const WaypointRecord stored = app.store.at(1);
    EXPECT_EQ(stored.Latitude, "0.000000");
    EXPECT_EQ(stored.Longitude, "10.500000");
    EXPECT_EQ(stored.City, "City");
    EXPECT_EQ(stored.Proximity, "5.0");
    EXPECT_EQ(stored.Phone, "0123");
    EXPECT_EQ(stored.Description, "About");
    EXPECT_TRUE(app.document.Changed);
}

TEST_F(WaypointEditorTest, SymbolLock)
{
    const QString forceText = QStringLiteral(
        "The 'Force symbol to Information' option has been turned off\r\ntemporarily to ensure "
        "consistent behaviour.\r\n\r\nPress F2 to go to the Option Menu, if  you wish to re-enable it");

    // No document is loaded yet, so the click must do nothing: no message, and no control
    // switched.
    editor.symbolLockClicked(0);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(widgets.enabled.isEmpty());

    load({"A"});
    app.settings.ForceSymbolToInformation = true;
    editor.symbolLockClicked(0);
    // The option would override a symbol chosen by hand, so it is turned off and this is announced
    // first. The warning about how the symbol is used follows.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0], (Message{kProductCaption, MessageIcon::Information, MessageButtons::Ok, forceText}));
    EXPECT_EQ(ui.messages[1].icon, MessageIcon::Warning);
    EXPECT_TRUE(ui.messages[1].text.startsWith("The symbol selected here will only be used when the GPX "
                                               "file is loaded as a FAVOURITE\r\n\r\n"));
    EXPECT_FALSE(app.settings.ForceSymbolToInformation);
    EXPECT_TRUE(widgets.enabled[EditorControl::SymbolList]);
    EXPECT_FALSE(widgets.enabled[EditorControl::DisableSymbolLabel]);
    EXPECT_EQ(widgets.focusMoves.back(), (FocusTarget{FocusTarget::Kind::LinkButton, 0}));

    // 1 locks the symbol controls and 0 unlocks them.
    editor.symbolLockClicked(1);
    EXPECT_FALSE(widgets.enabled[EditorControl::SymbolList]);
    EXPECT_FALSE(widgets.enabled[EditorControl::ChangeSymbol]);
    editor.symbolLockClicked(0);
    // Unlocking again stays silent: the option is already off, and the warning is not repeated for
    // this document.
    EXPECT_EQ(ui.messages.size(), 2u);

    widgets.symbol = "Pin , Red";
    app.document.Changed = false;
    editor.chooseSymbol();
    EXPECT_EQ(app.CurrentWaypoint.Symbol, "Pin , Red");
    EXPECT_TRUE(app.document.Changed);
    EXPECT_TRUE(widgets.enabled[EditorControl::Undo]);
}

TEST_F(WaypointEditorTest, CoordinateLock)
{
    widgets.frameEnabled = false;
    // Here 1 unlocks, the opposite of the symbol lock. The boxes become editable even though the
    // editor is disabled, but the focus must not move into it.
    editor.geoLockClicked(1);
    EXPECT_TRUE(widgets.coordinatesEditable);
    EXPECT_TRUE(widgets.focusMoves.empty());
    EXPECT_TRUE(widgets.enabled[EditorControl::UnlockLabel]);
    EXPECT_FALSE(widgets.enabled[EditorControl::LockLabel]);

    widgets.frameEnabled = true;
    editor.geoLockClicked(0);
    EXPECT_FALSE(widgets.coordinatesEditable);
    // Once the coordinates are locked the focus goes to the name box; unlocking sends it to the
    // latitude.
    EXPECT_EQ(widgets.focusMoves.back(), (FocusTarget{FocusTarget::Kind::Box, 3}));
    editor.geoLockClicked(1);
    EXPECT_EQ(widgets.focusMoves.back(), (FocusTarget{FocusTarget::Kind::Box, 0}));
}

TEST_F(WaypointEditorTest, FileNameReport)
{
    // No document has been opened, so the file name is empty and a text takes its place.
    editor.reportFileName();
    EXPECT_EQ(ui.lastMessage(), (Message{kProductCaption, MessageIcon::Information, MessageButtons::Ok,
                                         "GPX file is:\r\nNot yet defined"}));
    app.document.FileName = "/srv/a.gpx";
    app.document.ReadOnly = true;
    editor.reportFileName();
    EXPECT_EQ(ui.lastMessage().text, "GPX file is:\r\n/srv/a.gpx (READONLY)");
}

} // namespace wq
