#pragma once

#include "context/Settings.h"

#include <QMap>

namespace wq::test {

// Settings kept in memory, for a test to fill and look into.
class MemorySettings : public SettingsStorage {
public:
    QMap<QString, QString> values; // by "section/key"

    std::optional<QString> read(const QString& section, const QString& key) const override
    {
        const auto it = values.constFind(section + u'/' + key);
        if (it == values.cend())
            return std::nullopt;
        return *it;
    }
    void write(const QString& section, const QString& key, const QString& value) override
    {
        values[section + u'/' + key] = value;
    }
};

} // namespace wq::test
