/*
 * Reads a unit's device description and takes from it the model name and the folder and extension
 * for custom POI files. The XML is read as a stream: a stack of open element names tells where the
 * reader is, and the text collected since the last tag is used when an element ends. Values for
 * the folder and extension are checked before they replace the defaults, so an unusable one leaves
 * its default in place. Text that is not well-formed or has another root gives no result at all.
 */
#include "device/GarminDeviceFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>
#include <vector>

namespace wq {

namespace {

// Compared as a prefix, so whatever follows the last slash may differ between files.
const QString kDeviceNamespaces = QStringLiteral("http://www.garmin.com/xmlschemas/GarminDevice/");
// A real device file is a few kilobytes.
constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

// One File entry of a DataType.
struct FileEntry {
    QString path;
    QString extension;
};

// A folder path from the device file as a path inside the volume: "\" and "/" both separate
// folders, "." is dropped; a path that climbs out with ".." or is empty is refused.
std::optional<QString> folderInsideVolume(const QString& path)
{
    // "\Garmin\.\POI" becomes "Garmin/POI", and "Garmin/../Other" is refused as a whole. Parts are
    // trimmed before the check, so ".." with blanks around it is caught too.
    QStringList parts;
    for (const QString& part : QString(path).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts)) {
        const QString trimmed = part.trimmed();
        if (trimmed == QStringLiteral(".."))
            return std::nullopt;
        if (!trimmed.isEmpty() && trimmed != QStringLiteral("."))
            parts << trimmed;
    }
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(u'/');
}

// One to eight ASCII letters or digits: "gpi" passes, while ".gpi", an empty text or anything with
// a slash does not.
bool isPlainExtension(const QString& extension)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,8}$"));
    return plain.match(extension).hasMatch();
}

class DeviceXmlReader {
public:
    // The bytes are copied, so the reader does not depend on the caller's buffer.
    explicit DeviceXmlReader(QByteArrayView xml) : xml_(xml.toByteArray()) {}

    std::optional<GarminDeviceFile> read()
    {
        bool isDevice = false;
        while (!xml_.atEnd()) {
            const QXmlStreamReader::TokenType token = xml_.readNext();
            if (token == QXmlStreamReader::StartElement) {
                // An empty stack means that this is the root, which alone decides whether the
                // document is a device file.
                if (path_.isEmpty())
                    isDevice = xml_.name() == u"Device" && xml_.namespaceUri().startsWith(kDeviceNamespaces);
                if (!isDevice)
                    return std::nullopt;
                // Elements of other namespaces still take a place on the stack, so that each end
                // tag removes its own entry. Their empty name matches none of the paths asked for.
                path_ << (xml_.namespaceUri().startsWith(kDeviceNamespaces) ? xml_.name().toString()
                                                                            : QString());
                text_.clear();
                started();
            } else if (token == QXmlStreamReader::Characters) {
                // The reader may deliver the text of one element in several pieces, so they are
                // added up.
                text_ += xml_.text();
            } else if (token == QXmlStreamReader::EndElement) {
                // Must run before the name is taken off the stack, because it looks up the element
                // that is ending.
                ended();
                path_.removeLast();
                text_.clear();
            }
        }
        // The loop also stops at an XML error, so a file cut off in the middle is refused here
        // even if values were already found.
        if (xml_.hasError() || !isDevice)
            return std::nullopt;
        return result();
    }

private:
    // The depth must match too, so a Name or Path nested elsewhere is not mistaken for the one
    // wanted.
    bool at(std::initializer_list<const char*> names) const
    {
        if (path_.size() != qsizetype(names.size()))
            return false;
        qsizetype i = 0;
        for (const char* name : names) {
            if (path_[i++] != QLatin1String(name))
                return false;
        }
        return true;
    }

    void started()
    {
        // Each DataType starts afresh, or the name and files of the one before would leak into it.
        // Each File adds an entry, which makes back() the File being read when its Path or
        // FileExtension ends.
        if (at({"Device", "MassStorageMode", "DataType"})) {
            dataTypeName_.clear();
            dataTypeFiles_.clear();
        } else if (at({"Device", "MassStorageMode", "DataType", "File"})) {
            dataTypeFiles_.push_back({});
        }
    }

    // A DataType is judged only when it ends, so its Name may come before or after its File
    // entries. The first CustomPOI with a File wins, and of its files the first one; later ones
    // are ignored.
    void ended()
    {
        const QString text = text_.trimmed();
        if (at({"Device", "Model", "Description"}))
            model_ = text;
        else if (at({"Device", "DisplayName"}))
            displayName_ = text;
        else if (at({"Device", "MassStorageMode", "DataType", "Name"}))
            dataTypeName_ = text;
        else if (at({"Device", "MassStorageMode", "DataType", "File", "Location", "Path"}))
            dataTypeFiles_.back().path = text;
        else if (at({"Device", "MassStorageMode", "DataType", "File", "Location", "FileExtension"}))
            dataTypeFiles_.back().extension = text;
        else if (at({"Device", "MassStorageMode", "DataType"}) && dataTypeName_ == u"CustomPOI"
                 && !customPoi_ && !dataTypeFiles_.empty())
            customPoi_ = dataTypeFiles_.front();
    }

    // The folder and the extension are checked separately: a path with ".." keeps Garmin/POI,
    // while a good extension beside it is still used.
    GarminDeviceFile result() const
    {
        GarminDeviceFile file;
        file.model = model_.isEmpty() ? displayName_ : model_;
        if (customPoi_) {
            if (const std::optional<QString> folder = folderInsideVolume(customPoi_->path))
                file.poiPath = *folder;
            if (isPlainExtension(customPoi_->extension))
                file.poiExtension = customPoi_->extension;
        }
        return file;
    }

    QXmlStreamReader xml_;
    QStringList path_; // local names from the root; empty for elements of other namespaces
    QString text_;
    QString model_;
    QString displayName_;
    QString dataTypeName_;
    std::vector<FileEntry> dataTypeFiles_;
    std::optional<FileEntry> customPoi_;
};

} // namespace

std::optional<GarminDeviceFile> parseGarminDeviceXml(QByteArrayView xml)
{
    return DeviceXmlReader(xml).read();
}

std::optional<GarminDeviceFile> readGarminDeviceFile(const QString& path)
{
    QFile file(path);
    // The size is checked before anything is read, which keeps a huge file out of memory. A file
    // of exactly 4194304 bytes is still read.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize)
        return std::nullopt;
    return parseGarminDeviceXml(file.read(kMaxFileSize));
}

} // namespace wq
