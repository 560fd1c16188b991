#include "formats/gpi/GpiExport.h"

#include "formats/common/ExportDestination.h"
#include "formats/common/SafeReplacement.h"
#include "formats/gpi/CreationTime.h"
#include "formats/gpi/GpiCodePage.h"
#include "formats/gpi/GpiContent.h"
#include "formats/gpi/GpiWriter.h"
#include "text/NumberText.h"

#include <QFileInfo>

namespace wq {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kKind = QStringLiteral("Garmin POI");

// The name in the file's header: the file's own name in plain ASCII letters.
QString headerNameOf(const QString& path)
{
    const QString decomposed = QFileInfo(path).completeBaseName().normalized(QString::NormalizationForm_KD);
    QString ascii;
    for (QChar c : decomposed) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            ascii += c;
    }
    return ascii.left(255);
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// A point as a message names it.
QString pointNamed(const GpiDraft& draft, std::size_t i)
{
    if (qsizetype(i) < draft.storeNames.size())
        return QStringLiteral("waypoint ") + quoted(draft.storeNames[qsizetype(i)]);
    const GpiPoi& poi = draft.pois[i];
    return QStringLiteral("waypoint ") + quoted(poi.name) + QStringLiteral(" of the category ")
           + quoted(draft.categories[poi.category].name);
}

// Where the code page first lacks a character, as the message names it: a category, the group
// or a point; empty when it holds them all.
std::optional<QString> firstLacking(const GpiCodePage& page, const GpiDraft& draft)
{
    for (const GpiCategory& category : draft.categories) {
        if (!page.holds(category.name))
            return QStringLiteral("the category name ") + quoted(category.name);
    }
    if (!page.holds(draft.group))
        return QStringLiteral("the name ") + quoted(draft.group);
    for (std::size_t i = 0; i < draft.pois.size(); ++i) {
        for (const QString* text : textsOf(draft.pois[i])) {
            if (!page.holds(*text))
                return pointNamed(draft, i);
        }
    }
    return std::nullopt;
}

bool keepsReplacedCharacters(AppContext& app, const GpiCodePage& page, const QString& where)
{
    return app.ui.message(MessageIcon::Question,
                          QStringLiteral("The code page ") + page.displayName()
                              + QStringLiteral(" has no place for some characters of ") + where
                              + QStringLiteral(" (and perhaps of others after it).") + kCrLf
                              + QStringLiteral("Each of them would be written as \"?\".") + kCrLf + kCrLf
                              + QStringLiteral("Do you want to write the file anyway?"),
                          MessageButtons::YesNo)
           == Answer::Yes;
}

// A text longer than the format holds in one piece, as the message names its point; even in
// UTF-8 a text of fewer than a third of the bytes fits.
std::optional<QString> firstTooLong(const GpiDraft& draft, const GpiCodePage& page)
{
    for (std::size_t i = 0; i < draft.pois.size(); ++i) {
        for (const QString* text : textsOf(draft.pois[i])) {
            if (text->size() * 3 > kMaxGpiTextBytes && page.encode(*text).size() > kMaxGpiTextBytes)
                return pointNamed(draft, i);
        }
    }
    return std::nullopt;
}

std::optional<quint16> chosenCodePage(AppContext& app, std::optional<quint16> forced, const GpiDraft& draft)
{
    if (!forced) {
        TextCharacters characters;
        characters.add(draft.group);
        for (const GpiCategory& category : draft.categories)
            characters.add(category.name);
        for (const GpiPoi& poi : draft.pois)
            characters.add(poi);
        return characters.automaticCodePage();
    }
    const std::optional<GpiCodePage> page = GpiCodePage::forNumber(*forced);
    if (!page)
        return kUtf8CodePage;
    const std::optional<QString> lacking = firstLacking(*page, draft);
    if (lacking && !keepsReplacedCharacters(app, *page, *lacking))
        return std::nullopt;
    return page->number();
}

} // namespace

std::optional<GpiOutput> buildGpiOutput(AppContext& app, GpiDraft draft, std::optional<quint16> codePage,
                                        const QString& path)
{
    const std::optional<quint16> chosen = chosenCodePage(app, codePage, draft);
    if (!chosen)
        return std::nullopt;
    if (const std::optional<QString> name = firstTooLong(draft, *GpiCodePage::forNumber(*chosen))) {
        app.ui.message(MessageIcon::Critical, QStringLiteral("A text of ") + *name
                                                  + QStringLiteral(" is too long for a Garmin POI file: nothing was written."));
        return std::nullopt;
    }
    GpiFileContent content;
    content.creationTime = claimCreationTime(app.clock());
    content.headerName = headerNameOf(path);
    content.codePage = *chosen;
    content.group = std::move(draft.group);
    content.categories = std::move(draft.categories);
    content.icons = std::move(draft.icons);
    content.pois = std::move(draft.pois);
    GpiOutput output;
    output.poiCount = int(content.pois.size());
    output.categoryCount = int(content.categories.size());
    output.codePage = *chosen;
    output.bytes = writeGpi(content);
    return output;
}

std::optional<GpiOutput> buildGpiOutput(AppContext& app, const GpiExportChoices& choices,
                                        const QString& path)
{
    SelectedPois selected = selectedPois(app, choices);
    if (selected.pois.empty()) {
        app.ui.message(MessageIcon::Information,
                       QStringLiteral("There are no waypoints selected for output: nothing was written."));
        return std::nullopt;
    }
    GpiDraft draft;
    draft.group = choices.category;
    draft.categories = {GpiCategory{choices.category, 0}};
    draft.icons = {choices.icon};
    draft.pois = std::move(selected.pois);
    draft.storeNames = std::move(selected.storeNames);
    return buildGpiOutput(app, std::move(draft), choices.codePage, path);
}

bool putGpiFile(AppContext& app, const QString& path, const GpiOutput& output, bool removePartial)
{
    ReplacementOutcome outcome;
    FileResult folderFailure;
    {
        BusyCursor busy(app.ui);
        outcome = replaceWithNewFile(
            path, [&output](OutputFile& file) { file.write(output.bytes); }, app.ui, *app.fileSystem);
        if (outcome.succeeded())
            folderFailure = app.fileSystem->syncFolder(QFileInfo(path).absolutePath());
    }
    if (outcome.error) {
        if (removePartial && outcome.failedStep == ReplacementStep::WriteTemporary)
            app.fileSystem->remove(newFileName(path));
        app.ui.message(MessageIcon::None, writeFailureMessage(outcome.messagePath, *outcome.error, kKind));
        return false;
    }
    // A declined backup or a failed rename has been reported already and leaves no new file at path.
    if (!outcome.succeeded())
        return false;
    if (folderFailure) {
        app.ui.message(MessageIcon::None, writeFailureMessage(path, *folderFailure, kKind));
        return false;
    }
    return true;
}

QString gpiWrittenMessage(const GpiOutput& output, const QString& path)
{
    QString text = QString::number(output.poiCount) + QStringLiteral(" POI") + PluralSuffix(output.poiCount, false);
    if (output.categoryCount > 1)
        text += QStringLiteral(" in ") + QString::number(output.categoryCount) + QStringLiteral(" categories");
    text += QStringLiteral(" written to ") + path;
    if (output.codePage == kUtf8CodePage)
        text += kCrLf + kCrLf
                + QStringLiteral("Caution: no Windows code page holds every character of these "
                                 "texts, so they are written in UTF-8, which older units may not show.");
    return text;
}

QString withGpiExtension(const QString& path)
{
    return path.endsWith(QStringLiteral(".gpi"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".gpi");
}

SaveDialogRequest gpiSaveRequest(const QString& title, const QString& fileName)
{
    SaveDialogRequest request;
    request.kind = FileKind::ExportedGpi;
    request.title = title;
    request.filter = QStringLiteral("All files (*.*)|*.*|Garmin POI files (*.gpi)|*.gpi");
    request.filterIndex = 2;
    request.fileName = fileName + QStringLiteral(".gpi");
    return request;
}

bool refusedAsOpenDocument(AppContext& app, const QString& path, const QString& command)
{
    if (!isOpenDocument(app, path))
        return false;
    app.ui.message(MessageIcon::Warning, QStringLiteral("Sorry, that file is not a valid destination") + kCrLf
                                             + QStringLiteral("for an \"") + command + QStringLiteral("\" operation"));
    return true;
}

void ExportGpi(AppContext& app, SettingsStorage& storage, const GpiChoicesDialog& choose)
{
    if (!exportMayStart(app))
        return;
    if (!app.document.FileName.isEmpty() && app.document.Changed)
        app.view.validateUserInput();
    const std::optional<GpiExportChoices> choices = choose(proposedGpiChoices(app, storage));
    if (!choices)
        return;
    rememberGpiChoices(*choices, app, storage);

    const std::optional<QString> chosen =
        app.ui.askSaveFile(gpiSaveRequest(QStringLiteral("Export as Garmin POI"), choices->category));
    if (!chosen || chosen->isEmpty())
        return;
    const QString path = withGpiExtension(*chosen);
    if (refusedAsOpenDocument(app, path, QStringLiteral("Export as Garmin POI...")) || !mayExportTo(app, path))
        return;
    const std::optional<GpiOutput> output = buildGpiOutput(app, *choices, path);
    if (output && putGpiFile(app, path, *output, false))
        app.ui.message(MessageIcon::Information, gpiWrittenMessage(*output, path));
}

} // namespace wq
