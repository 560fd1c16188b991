#include "formats/kml/KmlWriter.h"

#include "context/Product.h"
#include "formats/common/ExportDestination.h"
#include "formats/common/SafeReplacement.h"
#include "text/NumberText.h"
#include "text/TextHelpers.h"
#include "text/Windows1252.h"

#include <QDir>
#include <array>
#include <optional>

namespace wq {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kKmlNamespace = QStringLiteral("http://earth.google.com/kml/2.1");
const QString kPaletteIcon = QStringLiteral("http://maps.google.com/mapfiles/kml/pal4/icon61.png");
const QString kRedCaptionStart = QStringLiteral("<font color=RED size=+2><u>");
const QString kRedCaptionEnd = QStringLiteral("</u>:-</font><br>");

// ---- Layout ----------------------------------------------------------------------------------

void addLine(QString& out, int indent, const QString& text)
{
    out += QString(indent, u' ');
    out += text;
    out += kCrLf;
}

void addBlankLine(QString& out)
{
    out += kCrLf;
}

void addRedCaption(QString& out, int indent, const QString& caption)
{
    addLine(out, indent, kRedCaptionStart + caption + kRedCaptionEnd);
}

// The file is written a section at a time so that a large document never sits in memory twice.
void writeSection(OutputFile& file, QString& out)
{
    file.write(toWindows1252Xml(out));
    out.clear();
}

// Ends with the style and style map of every placemark without a picture: the palette icon.
void addHeader(QString& out)
{
    addLine(out, 0, QStringLiteral("<?xml version=\"1.0\" encoding=\"Windows-1252\" ?>"));
    addLine(out, 0, QStringLiteral("<kml xmlns=\"") + kKmlNamespace + QStringLiteral("\">"));
    addLine(out, 2, QStringLiteral("<Document>"));
    addLine(out, 4, QStringLiteral("<name>Created by Wayquill Editor</name>"));
    addLine(out, 4, QStringLiteral("<Snippet>") + kProductWebAddress + QStringLiteral("</Snippet>"));
    addLine(out, 4, QStringLiteral("<!-- Waypoint style-->"));
    addLine(out, 4, QStringLiteral("<Style id=\"waypoint\">"));
    addLine(out, 6, QStringLiteral("<IconStyle>"));
    addLine(out, 8, QStringLiteral("<Icon>"));
    addLine(out, 10, QStringLiteral("<href>") + kPaletteIcon + QStringLiteral("</href>"));
    addLine(out, 8, QStringLiteral("</Icon>"));
    addLine(out, 6, QStringLiteral("</IconStyle>"));
    addLine(out, 5, QStringLiteral("</Style>"));
    addLine(out, 5, QStringLiteral("<StyleMap id=\"waypoint\">"));
    for (const char* key : {"normal", "highlight"}) {
        addLine(out, 7, QStringLiteral("<Pair>"));
        addLine(out, 9, QStringLiteral("<key>") + QLatin1String(key) + QStringLiteral("</key>"));
        addLine(out, 9, QStringLiteral("<styleUrl>#waypoint</styleUrl>"));
        addLine(out, 7, QStringLiteral("</Pair>"));
    }
    addLine(out, 5, QStringLiteral("</StyleMap>"));
    addBlankLine(out);
}

void addIconStyle(QString& out, const QString& id, const QString& scale, const QString& href)
{
    addLine(out, 5, QStringLiteral("<Style id=\"") + id + QStringLiteral("\">"));
    addLine(out, 7, QStringLiteral("<IconStyle>"));
    addLine(out, 9, QStringLiteral("<scale>") + scale + QStringLiteral("</scale>"));
    addLine(out, 9, QStringLiteral("<Icon>"));
    addLine(out, 11, QStringLiteral("<href>") + href + QStringLiteral("</href>"));
    addLine(out, 9, QStringLiteral("</Icon>"));
    addLine(out, 7, QStringLiteral("</IconStyle>"));
    addLine(out, 5, QStringLiteral("</Style>"));
}

// Shows the picture itself as the icon of waypoint number n: twice the size normally, eight
// times when highlighted.
void addPhotoStyle(QString& out, const QString& n, const QString& href)
{
    addBlankLine(out);
    addLine(out, 5, QStringLiteral("<!-- style for Waypoint #") + n + QStringLiteral("-->"));
    addLine(out, 5, QStringLiteral("<StyleMap id=\"msn_") + n + QStringLiteral("\">"));
    for (const QString& key : {QStringLiteral("normal"), QStringLiteral("highlight")}) {
        addLine(out, 7, QStringLiteral("<Pair>"));
        addLine(out, 9, QStringLiteral("<key>") + key + QStringLiteral("</key>"));
        addLine(out, 9, QStringLiteral("<styleUrl>#") + key + QStringLiteral("JPEG_") + n
                            + QStringLiteral("</styleUrl>"));
        addLine(out, 7, QStringLiteral("</Pair>"));
    }
    addLine(out, 5, QStringLiteral("</StyleMap>"));
    addIconStyle(out, QStringLiteral("normalJPEG_") + n, QStringLiteral("2"), href);
    addIconStyle(out, QStringLiteral("highlightJPEG_") + n, QStringLiteral("8"), href);
}

void addFolderStart(QString& out)
{
    addLine(out, 5, QStringLiteral("<Folder>"));
    addLine(out, 7, QStringLiteral("<name>Waypoints</name>"));
    addBlankLine(out);
}

void addEnd(QString& out)
{
    addLine(out, 4, QStringLiteral("</Folder>"));
    addLine(out, 2, QStringLiteral("</Document>"));
    addLine(out, 0, QStringLiteral("</kml>"));
}

// ---- Waypoint texts ---------------------------------------------------------------------------

bool endsInJpg(const QString& link)
{
    return link.endsWith(QStringLiteral(".JPG"), Qt::CaseInsensitive);
}

// The href of a JPEG picture link: a web address as it stands, a path made absolute with its
// blanks kept; none for any other link.
std::optional<QString> pictureHref(const QString& link)
{
    if (link.isEmpty())
        return std::nullopt;
    const bool web = isWebAddress(link);
    const QString absolute = web ? link : FullStoredPath(link);
    if (absolute.size() <= 5 || !endsInJpg(absolute))
        return std::nullopt;
    // Escaped so that a file name holding "&" or "<" still gives a well-formed file.
    return CharCodestoHTML(web ? absolute : PathToLink(absolute, true));
}

// Whether the placemark uses its photo style; judged on the link as stored.
bool showsPicture(const QString& link)
{
    return link.size() >= 6 && endsInJpg(link);
}

// Text written inside a CDATA section. A "]]>" in it would end the section early, so the section
// is closed between "]]" and ">" and opened again. A reference means nothing inside the section,
// so it is closed around each run of characters the code page lacks too, which the encoder then
// writes as references.
QString cdataText(const QString& text)
{
    if (!text.contains(u']') && fitsWindows1252(text))
        return text;
    QString out;
    out.reserve(text.size() + 32);
    bool inSection = true;
    for (const QChar c : text) {
        if (inWindows1252(c) == inSection) {
            if (c == u'>' && out.endsWith(QStringLiteral("]]")))
                out += QStringLiteral("]]><![CDATA[");
        } else {
            out += inSection ? QStringLiteral("]]>") : QStringLiteral("<![CDATA[");
            inSection = !inSection;
        }
        out += c;
    }
    if (!inSection)
        out += QStringLiteral("<![CDATA[");
    return out;
}

// A leading "#" marks a name that reads as a number; the KML viewer needs no such mark.
QString placemarkName(QString name)
{
    if (name.size() > 1 && name.startsWith(u'#'))
        name.remove(0, 1);
    return CharCodestoHTML(name);
}

QString pointText(const QVariant& number, QChar decimalSymbol)
{
    return stripXmlForbidden(ToPointDecimal(variantText(number), decimalSymbol));
}

// A text as it goes into the file: composed, without the characters XML forbids.
QString fileText(const QString& text)
{
    return composedText(stripXmlForbidden(text));
}

// One selected waypoint's texts as they go into the file.
struct PlacemarkTexts {
    QString name;
    std::array<QString, 6> address;
    std::array<QString, 4> phones;
    QString description;
    QString link;
    QString coordinates;

    bool hasAddress() const { return anyFilled(address); }
    bool hasPhones() const { return anyFilled(phones); }

private:
    template <std::size_t N>
    static bool anyFilled(const std::array<QString, N>& texts)
    {
        for (const QString& text : texts) {
            if (!text.isEmpty())
                return true;
        }
        return false;
    }
};

const std::array<QString, 4> kPhoneLabels = {
    QStringLiteral("Phone: "), QStringLiteral("Phone2: "), QStringLiteral("Fax: "),
    QStringLiteral("Email: "),
};

PlacemarkTexts placemarkTexts(const WaypointRecord& w, QChar decimalSymbol)
{
    PlacemarkTexts t;
    t.name = fileText(w.Name);
    t.address = {fileText(w.StreetAddress1), fileText(w.StreetAddress2), fileText(w.City),
                 fileText(w.State),          fileText(w.Country),        fileText(w.PostalCode)};
    t.phones = {fileText(w.Phone), fileText(w.Phone2), fileText(w.Fax), fileText(w.Email)};
    t.description = fileText(w.Description);
    // A link names its file character for character, so it is not composed.
    t.link = stripXmlForbidden(w.Link);
    t.coordinates = pointText(w.Longitude, decimalSymbol) + u','
        + pointText(w.Latitude, decimalSymbol) + u','
        + pointText(w.Elevation, decimalSymbol);
    return t;
}

// The address element carries the postal address and the telephone details together.
void addAddress(QString& out, const PlacemarkTexts& t, bool decorated)
{
    addLine(out, 7, QStringLiteral("<address><![CDATA["));
    if (decorated && t.hasAddress())
        addRedCaption(out, 7, QStringLiteral("Address"));
    for (const QString& field : t.address) {
        if (!field.isEmpty())
            addLine(out, 7, cdataText(field) + QStringLiteral("<br>"));
    }
    if (decorated && t.hasPhones())
        addRedCaption(out, 3, QStringLiteral("Telephone details"));
    for (std::size_t i = 0; i < t.phones.size(); ++i) {
        if (!t.phones[i].isEmpty())
            addLine(out, 7, kPhoneLabels[i] + cdataText(t.phones[i]) + QStringLiteral("<br>"));
    }
    addLine(out, 7, QStringLiteral("<br>]]></address>"));
}

void addDescription(QString& out, const PlacemarkTexts& t, bool decorated)
{
    addLine(out, 7, QStringLiteral("<description><![CDATA["));
    if (decorated)
        addRedCaption(out, 7, QStringLiteral("Description"));
    addLine(out, 0, cdataText(t.description));
    addLine(out, 0, QStringLiteral("]]></description>"));
}

void addPlacemark(QString& out, const PlacemarkTexts& t, const QString& n, bool decorated)
{
    addBlankLine(out);
    addLine(out, 5, QStringLiteral("<Placemark>"));
    addLine(out, 7, QStringLiteral("<name>") + placemarkName(t.name) + QStringLiteral("</name>"));
    addLine(out, 7, QStringLiteral("<Snippet />"));
    if (t.hasAddress() || t.hasPhones())
        addAddress(out, t, decorated);
    if (!t.description.isEmpty())
        addDescription(out, t, decorated);
    const QString style = decorated && showsPicture(t.link) ? QStringLiteral("msn_") + n
                                                            : QStringLiteral("waypoint");
    addLine(out, 7, QStringLiteral("<styleUrl>#") + style + QStringLiteral("</styleUrl>"));
    addLine(out, 7, QStringLiteral("<Point>"));
    addLine(out, 9, QStringLiteral("<coordinates>") + t.coordinates
                        + QStringLiteral("</coordinates>"));
    addLine(out, 7, QStringLiteral("</Point>"));
    addLine(out, 5, QStringLiteral("</Placemark>"));
}

// Photo styles are numbered by store position, so every waypoint counts, selected or not.
void writePhotoStyles(OutputFile& file, const WaypointStore& store)
{
    QString out;
    int n = 0;
    store.forEach([&](const WaypointRecord& w) {
        ++n;
        if (file.failed() || !w.Selected)
            return;
        if (const auto href = pictureHref(stripXmlForbidden(w.Link))) {
            addPhotoStyle(out, QString::number(n), *href);
            writeSection(file, out);
        }
    });
}

void writePlacemarks(OutputFile& file, const AppContext& app, bool decorated)
{
    QString out;
    int n = 0;
    app.store.forEach([&](const WaypointRecord& w) {
        ++n;
        if (file.failed() || !w.Selected)
            return;
        addPlacemark(out, placemarkTexts(w, app.decimalSymbol), QString::number(n), decorated);
        writeSection(file, out);
    });
}

void writeLayout(OutputFile& file, const AppContext& app, bool decorated)
{
    QString out;
    addHeader(out);
    writeSection(file, out);
    if (decorated)
        writePhotoStyles(file, app.store);
    addFolderStart(out);
    writeSection(file, out);
    writePlacemarks(file, app, decorated);
    addEnd(out);
    writeSection(file, out);
}

QString writtenMessage(qint16 count, const QString& path)
{
    return QString::number(count) + QStringLiteral(" waypoint") + PluralSuffix(count, false)
        + QStringLiteral(" written to ") + path;
}

// ---- Export -------------------------------------------------------------------------------------

SaveDialogRequest exportDialog()
{
    SaveDialogRequest request;
    request.kind = FileKind::ExportedKml;
    request.title = QStringLiteral("Save AS");
    request.filter = QStringLiteral("All files (*.*)|*.*|Google Earth files (*.kml)|*.kml");
    request.filterIndex = 2;
    request.defaultSuffix = QStringLiteral("kml");
    return request;
}

} // namespace

bool WriteKML(AppContext& app, const QString& path, bool decorated)
{
    ReplacementOutcome outcome;
    {
        BusyCursor busy(app.ui);
        outcome = replaceWithNewFile(
            path, [&](OutputFile& file) { writeLayout(file, app, decorated); }, app.ui,
            *app.fileSystem);
    }
    if (outcome.error) {
        app.ui.message(MessageIcon::None, writeFailureMessage(outcome.messagePath, *outcome.error));
        return false;
    }
    // A declined backup or a failed rename has been reported already and leaves no new file at path.
    if (!outcome.succeeded())
        return false;
    app.ui.message(MessageIcon::Information, writtenMessage(app.document.SelectedCount, path));
    return true;
}

void ExportKml(AppContext& app)
{
    if (!exportMayStart(app))
        return;
    if (!app.document.FileName.isEmpty() && app.document.Changed)
        app.view.validateUserInput();
    const std::optional<QString> chosen = app.ui.askSaveFile(exportDialog());
    if (!chosen || chosen->isEmpty())
        return;
    if (isOpenDocument(app, *chosen)) {
        app.ui.message(MessageIcon::Warning,
                       QStringLiteral("Sorry, that file is not a valid destination") + kCrLf
                           + QStringLiteral("for a \"Save As KML...\" operation"));
        return;
    }
    if (mayExportTo(app, *chosen))
        WriteKML(app, *chosen, false);
}

void ViewInGoogleEarth(AppContext& app, const ViewerOpener& openInViewer)
{
    if (!exportMayStart(app))
        return;
    app.view.validateUserInput();
    // A folder only this user may enter: a fixed name in the shared temporary directory could be
    // planted by another user to redirect the file.
    const QString folder = privateTempFolderName();
    const QString path = QDir(folder).filePath(kViewerFileName);
    if (const FileResult failure = makePrivateFolder(folder)) {
        app.ui.message(MessageIcon::None, writeFailureMessage(path, *failure));
        return;
    }
    app.fileSystem->remove(path); // nothing there is no failure; anything else shows in the write
    WriteKML(app, path, true);
    if (const std::optional<QString> cause = openInViewer(path))
        app.ui.message(MessageIcon::Information, QStringLiteral("Sorry - but that didn't work!!") + kCrLf + *cause);
}

} // namespace wq
