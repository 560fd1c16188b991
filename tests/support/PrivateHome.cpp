/*
 * Environment variables carry the redirection, so code in this process or its children that looks
 * up these folders afterwards lands in home_.
 */
#include "support/PrivateHome.h"

#include <QDir>

namespace wq::test {

PrivateHome::PrivateHome()
{
    const QDir home(home_.path());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath("cache").toUtf8());
    // TMPDIR has to name an existing folder; the other three are only named here.
    home.mkpath("tmp");
    qputenv("TMPDIR", home.filePath("tmp").toUtf8());
}

} // namespace wq::test
