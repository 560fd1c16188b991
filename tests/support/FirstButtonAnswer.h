#pragma once

// The fuzz harness shares this header without linking GoogleTest: keep it free of test code.

#include "context/UserInterface.h"

namespace wq::test {

// The answer of a message box's first button, the one Enter presses.
inline Answer firstButtonAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
    case MessageButtons::OkCancel:
        return Answer::Ok;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
        return Answer::Yes;
    }
    return Answer::Ok;
}

} // namespace wq::test
