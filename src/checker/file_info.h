// The checker's description of one file on disk: names, sizes, times, attribute bits and the
// desktop's type name and icon, read when the path is set and kept until the next refresh.
#pragma once

#include <QString>
#include <cstdint>

class CFileInfo {
public:
    // Attribute bits, numbered as the checker's data files store them.
    static constexpr std::uint32_t ReadOnlyBit = 0x01;
    static constexpr std::uint32_t HiddenBit = 0x02;
    static constexpr std::uint32_t SystemBit = 0x04;
    static constexpr std::uint32_t DirectoryBit = 0x10;
    static constexpr std::uint32_t ArchiveBit = 0x20;
    static constexpr std::uint32_t TemporaryBit = 0x100;
    static constexpr std::uint32_t CompressedBit = 0x800;

    // Makes the path absolute and refreshes. The folders and the name are looked up without
    // regard to letter case, as the data files spell them, and take the spelling on disk.
    void setFullPathName(const QString &path);
    QString FullPathName() const { return m_fullPathName; }
    QString FileName() const { return m_fileName; }
    QString FilePath() const { return m_filePath; }       // ends with "/"
    QString FileExtension() const { return m_fileExtension; }
    QString ShortPathName() const { return m_shortPathName; }
    QString ShortName() const { return m_shortName; }
    QString ShortPath() const { return m_shortPath; }
    QString DisplayName() const { return m_displayName; }
    QString TypeName() const { return m_typeName; }
    // The freedesktop icon name of the file's type (the window draws it from the icon theme).
    QString IconName() const { return m_iconName; }
    bool FileExists() const { return m_fileExists; }
    bool PathExists() const { return m_pathExists; }
    std::int32_t FileSize() const { return m_fileSize; }
    std::int32_t FileSizeHigh() const { return m_fileSizeHigh; }
    std::int32_t CompressedFileSize() const { return m_compressedSize; }
    std::int32_t CompressedFileSizeHigh() const { return m_compressedSizeHigh; }
    std::uint32_t Attributes() const { return m_attributes; }
    // The file system's birth time of the file; 0 when it keeps none (see creationTimeNotKept).
    double CreationTime() const { return m_creationTime; }
    // True for a found file whose file system keeps no birth time: there is no creation time
    // to show, and the window and the log say so with CreationTimeNotKeptText.
    bool creationTimeNotKept() const { return m_creationTimeNotKept; }
    static inline const QString CreationTimeNotKeptText = QStringLiteral("Not kept by the file system");
    double LastAccessTime() const { return m_lastAccessTime; }
    double ModifyTime() const { return m_modifyTime; }

    // Writing a time or the attribute bits: on success the object refreshes; a failure changes
    // nothing and raises nothing. Linux keeps no creation time that can be set, so that write
    // always fails.
    void setCreationTime(double dayNumber);
    void setLastAccessTime(double dayNumber);
    void setModifyTime(double dayNumber);
    // Only the read-only bit can change on Linux (the owner's write permission); any other
    // change of the bits fails.
    void setAttributes(std::uint32_t attributes);

    bool attrReadOnly() const { return m_attributes & ReadOnlyBit; }
    bool attrHidden() const { return m_attributes & HiddenBit; }
    bool attrSystem() const { return m_attributes & SystemBit; }
    bool attrArchive() const { return m_attributes & ArchiveBit; }
    bool attrTemporary() const { return m_attributes & TemporaryBit; }
    bool attrCompressed() const { return m_attributes & CompressedBit; }
    void setAttrReadOnly(bool on) { setBit(ReadOnlyBit, on); }
    void setAttrHidden(bool on) { setBit(HiddenBit, on); }
    void setAttrSystem(bool on) { setBit(SystemBit, on); }
    void setAttrArchive(bool on) { setBit(ArchiveBit, on); }

    // Re-reads everything for FullPathName. A missing file only turns FileExists false: every
    // other value stays as the last successful refresh left it.
    void Refresh();

    // The date in the user's long date form, a blank, the time in the long time form.
    static QString FormatFileDate(double dayNumber);
    // A byte count as "1.50KB (1,536 bytes)", in the user's number form; below 1024 (negative
    // counts included) as "1,023 bytes".
    static QString FormatFileSize(std::int32_t size);

    // The folder path spelt as the disk stores it, each folder looked up without regard to
    // case; empty when a folder of it cannot be found.
    static QString ExpandLongPath(const QString &folder);

private:
    void setBit(std::uint32_t bit, bool on);
    enum class TimeKind { Creation, LastAccess, LastWrite };
    void writeTime(TimeKind kind, double dayNumber);

    QString m_fullPathName;
    QString m_fileName;
    QString m_filePath;
    QString m_fileExtension;
    QString m_displayName;
    QString m_typeName;
    QString m_iconName;
    QString m_shortPathName;
    QString m_shortName;
    QString m_shortPath;
    bool m_fileExists = false;
    bool m_pathExists = false;
    std::int32_t m_fileSize = 0;
    std::int32_t m_fileSizeHigh = 0;
    std::int32_t m_compressedSize = 0;
    std::int32_t m_compressedSizeHigh = 0;
    std::uint32_t m_attributes = 0;
    double m_creationTime = 0;
    bool m_creationTimeNotKept = false;
    double m_lastAccessTime = 0;
    double m_modifyTime = 0;
};
