#pragma once

#include "context/AppContext.h"
#include "support/RecordingDocumentView.h"
#include "support/ScriptedUserInterface.h"

#include <gtest/gtest.h>

namespace wq::test {

// The program's context for one test, with a scripted interface and a window of the given kind.
template <typename View = RecordingDocumentView>
struct TestApp {
    ScriptedUserInterface ui;
    View view;
    AppContext app{ui, view};
};

// A fixture whose tests drive the program through a TestApp.
template <typename View = RecordingDocumentView>
class AppTest : public testing::Test, protected TestApp<View> {};

} // namespace wq::test
