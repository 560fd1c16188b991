#pragma once

#include "context/AppContext.h"

#include <QByteArrayView>
#include <QString>

namespace wq::fuzz {

// Answers every question with its first button and shows nothing. Ending the program is a fault
// on any input, so it aborts where the fuzzer sees it.
class SilentUserInterface : public UserInterface {
public:
    Answer showMessage(const Message& message) override;
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<OpenDialogResult> askOpenFile(const OpenDialogRequest&) override { return std::nullopt; }
    std::optional<QString> askSaveFile(const SaveDialogRequest&) override { return std::nullopt; }
    void beep() override {}
    void processEvents() override {}
    void pushBusyCursor() override {}
    void popBusyCursor() override {}

protected:
    void exitProcess(int exitCode) override;
};

using Reader = bool (*)(AppContext&);

// Writes the bytes into a file with the given extension inside a private temporary folder and
// reads it with `read`, once as a new document and once merged into a document that already holds
// waypoints, checking that the document stays consistent either way.
void readBytesAsFile(QByteArrayView bytes, const QString& extension, Reader read);

} // namespace wq::fuzz
