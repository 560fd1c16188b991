/*
 * Brings a context into its starting state before any document is read. The stored settings come
 * first, so the run-only change to them is made afterwards and is not overwritten.
 */
#include "app/Startup.h"

#include "context/DecimalSymbol.h"
#include "formats/common/PlaceholderImage.h"

namespace wq {

void prepareRun(AppContext& app, const SettingsStorage& storage, const QString& decimalSymbol)
{
    app.settings = loadSettings(storage);
    app.settings.CustomPhoneSearch.clear();
    app.placeholderImagePath = placeholderImagePath();
    if (const std::optional<Message> problem = decimalSymbolProblem(decimalSymbol)) {
        app.ui.showMessage(*problem);
        app.ui.endProgram(1);
    }
    // front() needs a non-empty string; the check above lets only a size of one pass.
    app.decimalSymbol = decimalSymbol.front();
    app.document = DocumentState{};
    ensurePlaceholderImage(app.placeholderImagePath, app.ui, *app.fileSystem);
}

} // namespace wq
