#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace wq {

// The quoting rules of a desktop entry's Exec key.

// One argument as it must be written in the file: enclosed in double quotes with '"', '`', '$'
// and '\' escaped, then the key's own string escapes applied ('\' doubled), and '%' doubled so
// that it is no field code.
QString quoteExecArgument(const QString& argument);

// The arguments of an Exec value as written in the file, field codes left in place; nothing when
// a quote is left open.
std::optional<QStringList> splitExecLine(const QString& value);

// What a launcher runs for one file: "%f" (and "%F", "%u", "%U") becomes the file's path, "%%" a
// single '%', and the other field codes are dropped.
QStringList expandExecArguments(const QStringList& arguments, const QString& filePath);

// The value of `key` in group `group` of a desktop entry's text, as written in the file (its
// escapes left in place).
std::optional<QString> desktopEntryValue(const QString& text, const QString& group,
                                         const QString& key);

} // namespace wq
