#pragma once

#include <QString>
#include <cstdlib>
#include <optional>
#include <utility>

namespace wq {

enum class MessageIcon { None, Critical, Question, Warning, Information };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

struct Message {
    Message() = default;
    Message(QString caption, MessageIcon icon, MessageButtons buttons, QString text,
            std::optional<Answer> defaultAnswer = std::nullopt)
        : caption(std::move(caption)), icon(icon), buttons(buttons), text(std::move(text)),
          defaultAnswer(defaultAnswer)
    {
    }

    QString caption;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    QString text;
    // The answer Enter gives; empty for the first button's.
    std::optional<Answer> defaultAnswer;

    bool operator==(const Message&) const = default;
};

inline const QString kProductCaption = QStringLiteral("Wayquill Editor");

// What a file dialog is for: each kind starts in the folder last used for it.
enum class FileKind { Document, SavedGpx, ExportedKml, ExportedGpi, LinkTarget, GpiCollection };

struct OpenDialogRequest {
    FileKind kind = FileKind::Document;
    QString title;
    QString filter;        // "Description|pattern;pattern|Description|pattern"
    int filterIndex = 1;   // 1-based
    bool offerReadOnlyBox = false;
    QString initialDirectory;
    QString fileName;      // the initial file name
    QString defaultSuffix; // without the dot
};

struct OpenDialogResult {
    QString path;
    bool readOnlyTicked = false;
};

struct SaveDialogRequest {
    FileKind kind = FileKind::SavedGpx;
    QString title;
    QString filter;
    int filterIndex = 1;
    QString initialDirectory;
    QString fileName;
    // Without the dot; a name typed without an extension gets the chosen filter's, or this one
    // where the filter names none.
    QString defaultSuffix;
};

// Everything the program asks of, or tells, the person in front of it goes through here:
// the widgets implement it with dialogs, the unattended modes on the terminal, tests with a script.
class UserInterface {
public:
    virtual ~UserInterface() = default;

    virtual Answer showMessage(const Message& message) = 0;
    // Empty optional when the user cancelled.
    virtual std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                            const QString& defaultText) = 0;
    virtual std::optional<OpenDialogResult> askOpenFile(const OpenDialogRequest& request) = 0;
    virtual std::optional<QString> askSaveFile(const SaveDialogRequest& request) = 0;
    virtual void beep() = 0;
    virtual void processEvents() = 0;
    virtual void pushBusyCursor() = 0;
    virtual void popBusyCursor() = 0;
    // Ends the process at once: no events, no questions, no saving. Never returns.
    [[noreturn]] void endProgram(int exitCode)
    {
        exitProcess(exitCode);
        std::abort(); // exitProcess must not return
    }

    Answer message(MessageIcon icon, const QString& text,
                   MessageButtons buttons = MessageButtons::Ok,
                   const QString& caption = kProductCaption)
    {
        return showMessage(Message{caption, icon, buttons, text});
    }

protected:
    virtual void exitProcess(int exitCode) = 0;
};

// Shows the hourglass for the lifetime of the guard, restoring the previous pointer on every exit.
class BusyCursor {
public:
    explicit BusyCursor(UserInterface& ui) : ui_(ui) { ui_.pushBusyCursor(); }
    ~BusyCursor() { ui_.popBusyCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    UserInterface& ui_;
};

} // namespace wq
