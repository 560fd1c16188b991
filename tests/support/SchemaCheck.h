#pragma once

#include <QString>
#include <QStringList>

namespace wq::test {

inline const QString kGpxSchema = QStringLiteral(WAYQUILL_SCHEMA_DIR "/gpx11-with-garmin-v3.xsd");
inline const QString kKmlSchema = QStringLiteral(WAYQUILL_SCHEMA_DIR "/kml21.xsd");

// Checks all files against the schema in one run of xmllint; gives its complaints, empty when
// every file passes.
QString schemaComplaints(const QString& schema, const QStringList& files);

} // namespace wq::test
