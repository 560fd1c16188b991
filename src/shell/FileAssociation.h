#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace wq {

class UserInterface;

inline const QString kDesktopEntryName = QStringLiteral("wayquill-editor.desktop");
inline const QString kGpxExtension = QStringLiteral("gpx");
inline const QString kGpxFileType = QStringLiteral("application/gpx+xml");
// The icon name under which the icon is installed in the hicolor theme.
inline const QString kProgramIconName = QStringLiteral("wayquill");

// The freedesktop folders the association lives in; tests point them at temporary folders.
struct AssociationFolders {
    QString dataHome;            // applications/ and mime/packages/ below it
    QString configHome;          // mimeapps.list in it
    QStringList systemDataDirs;  // searched for the system's own MIME definition of the extension

    // $XDG_DATA_HOME, $XDG_CONFIG_HOME and $XDG_DATA_DIRS with their defaults.
    static AssociationFolders fromEnvironment();

    QString desktopEntryPath() const;
    QString mimeAppsListPath() const;
    QString mimePackagePath(const QString& extension) const;
};

// Runs a desktop tool with its arguments, never through a shell.
using ToolRunner = std::function<void(const QString& program, const QStringList& arguments)>;
// Runs the tool when it is installed and waits for it; a missing tool is skipped.
void runInstalledTool(const QString& program, const QStringList& arguments);

// Makes the program the handler of files with `extension` (MIME type `fileType`): a desktop
// entry with the open command and the Reformat and Unformat actions, the user's default
// application for the type, and a MIME definition of the extension when the system has none.
// An extension holding "." is a fault of the caller: the program ends.
void RegisterExtension(UserInterface& ui, const QString& extension, const QString& programPath,
                       const QString& fileType,
                       const AssociationFolders& folders = AssociationFolders::fromEnvironment(),
                       const ToolRunner& run = runInstalledTool);

// Removes exactly what RegisterExtension added; with nothing registered nothing changes.
void UnregisterExtension(UserInterface& ui, const QString& extension, const QString& fileType,
                         const AssociationFolders& folders = AssociationFolders::fromEnvironment(),
                         const ToolRunner& run = runInstalledTool);

// Whether the registered open command names `programPath` (compared with case).
bool isRegisteredFor(const QString& programPath,
                     const AssociationFolders& folders = AssociationFolders::fromEnvironment());

// The .gpx association as the options dialog uses it.
class FileAssociation {
public:
    virtual ~FileAssociation() = default;
    virtual bool isRegistered() const = 0;
    virtual void associate() = 0;
    virtual void dissociate() = 0;
};

// The .gpx association of one program path in the freedesktop folders.
class DesktopFileAssociation : public FileAssociation {
public:
    DesktopFileAssociation(UserInterface& ui, QString programPath,
                           AssociationFolders folders = AssociationFolders::fromEnvironment(),
                           ToolRunner run = runInstalledTool);

    bool isRegistered() const override;
    void associate() override;
    void dissociate() override;

private:
    UserInterface& ui_;
    QString programPath_;
    AssociationFolders folders_;
    ToolRunner run_;
};

} // namespace wq
