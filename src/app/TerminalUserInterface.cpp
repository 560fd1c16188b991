/*
 * Prints messages and questions to a stream and answers them without waiting for input. Every
 * answer comes from one table keyed by the buttons offered, and the printed line names the answer
 * that was returned.
 */
#include "app/TerminalUserInterface.h"

#include <cstdlib>

namespace wq {

QString TerminalUserInterface::answerName(Answer answer)
{
    switch (answer) {
    case Answer::Ok: return QStringLiteral("OK");
    case Answer::Cancel: return QStringLiteral("Cancel");
    case Answer::Yes: return QStringLiteral("Yes");
    case Answer::No: return QStringLiteral("No");
    }
    return {};
}

Answer TerminalUserInterface::safeAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok: return Answer::Ok;
    case MessageButtons::OkCancel: return Answer::Cancel;
    case MessageButtons::YesNo: return Answer::No;
    case MessageButtons::YesNoCancel: return Answer::Cancel;
    }
    // Reached only by a value outside the enumeration; it too gets the answer that refuses.
    return Answer::Cancel;
}

void TerminalUserInterface::print(const QString& text)
{
    QString plain = text;
    // Message texts use CR LF between lines, while the stream gets plain line feeds.
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    std::fputs(plain.toLocal8Bit().constData(), out_);
    std::fputc('\n', out_);
    // Flushed per message, so the text is out even if the run stops abruptly afterwards.
    std::fflush(out_);
}

Answer TerminalUserInterface::showMessage(const Message& message)
{
    print(message.caption + QStringLiteral(": ") + message.text);
    const Answer answer = safeAnswer(message.buttons);
    if (message.buttons != MessageButtons::Ok)
        print(QStringLiteral("(no one to ask: answered %1)").arg(answerName(answer)));
    return answer;
}

std::optional<QString> TerminalUserInterface::inputBox(const QString& prompt, const QString& title,
                                                       const QString&)
{
    print(title + QStringLiteral(": ") + prompt);
    print(QStringLiteral("(no one to ask: cancelled)"));
    return std::nullopt;
}

void TerminalUserInterface::exitProcess(int exitCode)
{
    // _Exit runs no destructors or exit handlers and need not flush streams, so all open output
    // streams are flushed first.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

} // namespace wq
