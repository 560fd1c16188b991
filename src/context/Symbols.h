#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace wq {

// The Garmin symbol names, in the order the symbol list shows them.
QStringList symbolNames();

// Symbol lookup that ignores letter case and gives the listed spelling.
class KnownSymbols {
public:
    KnownSymbols();
    std::optional<QString> find(const QString& name) const;

private:
    QHash<QString, QString> listedByFolded_;
};

} // namespace wq
