// The folders of src/ form layers: a folder may include the folders below it, never one that
// includes it back, directly or through others.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

const QString sourceRoot = QStringLiteral(WAYQUILL_TEST_DATA "/../src");

using FolderGraph = QMap<QString, QSet<QString>>;

// A file that lies directly under the source root has no slash and counts as folder ".". A nested
// folder is a node of its own, so "formats/gpx/A.h" gives "formats/gpx" and not "formats".
QString folderOf(const QString& pathInSource)
{
    const int slash = pathInSource.lastIndexOf(u'/');
    return slash < 0 ? QStringLiteral(".") : pathInSource.left(slash);
}

FolderGraph includesBetweenFolders()
{
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s+"([^"]+)")re"),
                                            QRegularExpression::MultilineOption);
    const QDir root(sourceRoot);
    FolderGraph graph;
    QDirIterator files(sourceRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = root.relativeFilePath(files.next());
        QFile file(files.filePath());
        if (!file.open(QIODevice::ReadOnly))
            ADD_FAILURE() << "cannot read " << path.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        auto matches = include.globalMatch(text);
        while (matches.hasNext()) {
            const QString target = matches.next().captured(1);
            // Quoted targets are looked up from the source root, so an include that does not exist
            // there adds no edge.
            if (!root.exists(target))
                continue;
            const QString from = folderOf(path);
            const QString to = folderOf(target);
            // An edge from a folder to itself would be reported by firstCycle as a cycle, so
            // includes within one folder are left out.
            if (from != to)
                graph[from].insert(to);
        }
    }
    return graph;
}

// The first folder found that reaches itself, with the way round, or nothing.
QStringList firstCycle(const FolderGraph& graph)
{
    // Searches breadth first from each folder in key order, so the way reported is a shortest one
    // back to that start.
    for (auto start = graph.begin(); start != graph.end(); ++start) {
        // Holds the folder each one was first reached from, and so also marks the folders already
        // queued, which ends the search when a loop does not pass through the start.
        QMap<QString, QString> cameFrom;
        QStringList pending{start.key()};
        while (!pending.isEmpty()) {
            const QString folder = pending.takeFirst();
            for (const QString& next : graph.value(folder)) {
                if (next == start.key()) {
                    QStringList way{next};
                    // Walks back to the start: with a -> b -> c -> a, folder is c, so way grows
                    // from "a" to "c, a" and "b, c, a" before the start is put in front.
                    for (QString at = folder; at != start.key(); at = cameFrom.value(at))
                        way.prepend(at);
                    way.prepend(start.key());
                    return way;
                }
                if (!cameFrom.contains(next)) {
                    cameFrom.insert(next, folder);
                    pending.append(next);
                }
            }
        }
    }
    return {};
}

TEST(FolderLayers, NoFolderIncludesAFolderThatIncludesItBack)
{
    const FolderGraph graph = includesBetweenFolders();
    // A wrong path would give an empty graph, which has no cycle, and the check below would pass
    // without testing anything.
    ASSERT_TRUE(graph.contains(QStringLiteral("formats/gpx"))) << "source tree not found";
    EXPECT_EQ(firstCycle(graph).join(QStringLiteral(" -> ")).toStdString(), "");
}

TEST(FolderLayers, TheCycleCheckFindsALoopThroughOtherFolders)
{
    // d leads into the loop but is not part of it, so it must not show up in the way.
    const FolderGraph loop{{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}, {"d", {"a"}}};
    EXPECT_EQ(firstCycle(loop).join(QStringLiteral(" -> ")).toStdString(), "a -> b -> c -> a");
    EXPECT_TRUE(firstCycle({{"a", {"b"}}, {"b", {"c"}}}).isEmpty());
}

} // namespace
