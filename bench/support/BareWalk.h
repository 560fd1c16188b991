#pragma once

#include "formats/common/XmlPostOrderWalk.h"

namespace wq::bench {

// The XML walk over a file without any reader's work: the least that reading the file costs.
inline bool walkWithoutReading(const QString& path)
{
    struct NoWork : XmlPostOrderHandler {
        bool wantsText(QStringView) const override { return false; }
        bool elementEnded(const XmlElementEnd&) override { return true; }
    } handler;
    return !walkXmlFile(path, handler);
}

} // namespace wq::bench
