#pragma once

#include <QTemporaryDir>

namespace wq::test {

// Points the settings, the desktop's data, the cache and the temporary folder at a private
// folder for as long as it lives; made before anything reads them.
class PrivateHome {
public:
    PrivateHome();

private:
    QTemporaryDir home_;
};

} // namespace wq::test
