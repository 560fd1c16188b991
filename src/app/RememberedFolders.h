#pragma once

#include "context/UserInterface.h"

#include <QString>

namespace wq {

class SettingsStorage;

inline const QString kFoldersSection = QStringLiteral("Folders");

// The folder a file dialog for that kind of file starts in: the one last used for the kind, else
// the one last used to open a document; empty when neither is known or it is gone.
QString startFolder(const SettingsStorage& storage, FileKind kind);
// Keeps the folder of `chosenPath`, a file the user picked in a dialog for that kind.
void rememberFolder(SettingsStorage& storage, FileKind kind, const QString& chosenPath);

// The user interface `ui`, except that a file dialog that names no folder starts in the one last
// used for its kind, and the folder of the file chosen is kept for the next one.
class FolderRememberingInterface : public UserInterface {
public:
    FolderRememberingInterface(UserInterface& ui, SettingsStorage& folders) : ui_(ui), folders_(folders) {}

    Answer showMessage(const Message& message) override { return ui_.showMessage(message); }
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override
    {
        return ui_.inputBox(prompt, title, defaultText);
    }
    std::optional<OpenDialogResult> askOpenFile(const OpenDialogRequest& request) override;
    std::optional<QString> askSaveFile(const SaveDialogRequest& request) override;
    void beep() override { ui_.beep(); }
    void processEvents() override { ui_.processEvents(); }
    void pushBusyCursor() override { ui_.pushBusyCursor(); }
    void popBusyCursor() override { ui_.popBusyCursor(); }

protected:
    void exitProcess(int exitCode) override { ui_.endProgram(exitCode); }

private:
    UserInterface& ui_;
    SettingsStorage& folders_;
};

} // namespace wq
