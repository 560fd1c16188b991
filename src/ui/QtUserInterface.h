#pragma once

#include "context/UserInterface.h"

namespace wq {

// The user-interface interface on Qt dialogs.
class QtUserInterface : public UserInterface {
public:
    Answer showMessage(const Message& message) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;
    std::optional<OpenDialogResult> askOpenFile(const OpenDialogRequest& request) override;
    std::optional<QString> askSaveFile(const SaveDialogRequest& request) override;
    void beep() override;
    void processEvents() override;
    void pushBusyCursor() override;
    void popBusyCursor() override;

    // "Text|*.a;*.b|Text|*.c" as Qt writes file-dialog filters.
    static QStringList qtFilters(const QString& filter);
    // A file name chosen without an extension gets the one of the chosen filter ("GPX files
    // (*.gpx)"), or `fallback` where the filter names none ("All files (*.*)").
    static QString withFilterSuffix(const QString& path, const QString& qtFilter, const QString& fallback);

protected:
    void exitProcess(int exitCode) override;
};

} // namespace wq
