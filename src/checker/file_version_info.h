// The checker's description of one file's version resource: the fixed version record as
// display texts, the language of the first translation and the string table's values.
#pragma once

#include <QByteArray>
#include <QString>

class CFileVersionInfo {
public:
    // Makes the path absolute and refreshes (no case-insensitive lookup: callers hand over the
    // path that a CFileInfo has just found).
    void setFullPathName(const QString &path);
    QString FullPathName() const { return m_fullPathName; }
    bool Available() const { return m_available; }
    QString FileFlags() const { return m_fileFlags; }
    QString FileOS() const { return m_fileOS; }
    QString FileType() const { return m_fileType; }
    QString FileSubType() const { return m_fileSubType; }
    QString VerFile() const { return m_verFile; }
    QString VerProduct() const { return m_verProduct; }
    QString VerStructure() const { return m_verStructure; }
    QString Language() const { return m_language; }
    QString Comments() const { return m_strings[1]; }
    QString CompanyName() const { return m_strings[2]; }
    QString FileDescription() const { return m_strings[3]; }
    QString FileVersion() const { return m_strings[4]; }
    QString InternalName() const { return m_strings[5]; }
    QString LegalCopyright() const { return m_strings[6]; }
    QString LegalTrademarks() const { return m_strings[7]; }
    QString OriginalFilename() const { return m_strings[8]; }
    QString ProductName() const { return m_strings[9]; }
    QString ProductVersion() const { return m_strings[10]; }
    QString PrivateBuild() const { return m_strings[11]; }
    QString SpecialBuild() const { return m_strings[12]; }

    // The display name and the value of predefined item 0 to 14 (0 the language, 13 and 14
    // "LegalTrademarks1" and "LegalTrademarks2"); empty for any other index.
    static QString PredefinedName(int index);
    QString PredefinedValue(int index) const;

    // Re-reads the file. A file without a readable version resource only turns Available
    // false; every other value stays as the last successful refresh left it.
    void Refresh();
    // The same over the bytes of an image instead of the file (the file's refresh uses it).
    void RefreshFromBlock(const QByteArray *block);

    // "major.minor(00).", then the revision with four digits when the build is 0, otherwise the
    // build and the revision with two digits each, joined. The halves are read unsigned, so a
    // build of 32768 or more is shown as it is.
    static QString versionText(quint32 mostSignificant, quint32 leastSignificant);

private:
    QString m_fullPathName;
    bool m_available = false;
    QString m_verStructure;
    QString m_verFile;
    QString m_verProduct;
    QString m_fileFlags;
    QString m_fileOS;
    QString m_fileType;
    QString m_fileSubType;
    QString m_language;
    // Indexed as the predefined items: 0 unused (the language is m_language), 1 to 14 strings.
    QString m_strings[15];
};
