#pragma once

#include "support/AppFixture.h"
#include "support/ReplacedFile.h"

namespace wq::test {

// A document of 200 waypoints about to be saved over the previous version of its GPX file.
class SavedOverTest : public AppTest<HeadlessDocumentView>, protected ReplacedFile {
protected:
    SavedOverTest();

    const QByteArray previous = "previous version";
};

} // namespace wq::test
