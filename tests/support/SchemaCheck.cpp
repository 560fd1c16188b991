/*
 * Runs xmllint as a child process and turns its result into a text, where empty means that all
 * files passed.
 */
#include "support/SchemaCheck.h"

#include <QProcess>

namespace wq::test {

QString schemaComplaints(const QString& schema, const QStringList& files)
{
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"),
                  QStringList{"--nonet", "--noout", "--schema", schema} + files);
    // False when xmllint cannot be started as well as when two minutes run out, so a missing tool
    // reads as a complaint and not as a pass.
    if (!xmllint.waitForFinished(120000))
        return QStringLiteral("xmllint (libxml2-utils) did not run: ") + xmllint.errorString();
    if (xmllint.exitStatus() == QProcess::NormalExit && xmllint.exitCode() == 0)
        return QString();
    return QString::fromLocal8Bit(xmllint.readAllStandardError());
}

} // namespace wq::test
