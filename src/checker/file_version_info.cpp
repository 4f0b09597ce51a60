// Turns a file's version block into the checker's texts.
#include "checker/file_version_info.h"

#include "checker/version_resource.h"

#include <QDir>
#include <QFileInfo>

namespace CheckerVersionInfo {

// Display names of the predefined items, indexed 0 to 14 as PredefinedName and PredefinedValue
// take them.
const char *const displayNames[15] = {
    "Language",        "Comments",         "Company Name",      "File Description",
    "File Version",    "Internal Name",    "Legal Copyright",   "Legal Trademarks",
    "Original Filename", "Product Name",   "Product Version",   "Private Build",
    "Special Build",   "LegalTrademarks1", "LegalTrademarks2"};

// The string-table keys of items 1 to 14.
const char *const keys[15] = {
    nullptr,           "Comments",         "CompanyName",       "FileDescription",
    "FileVersion",     "InternalName",     "LegalCopyright",    "LegalTrademarks",
    "OriginalFilename", "ProductName",     "ProductVersion",    "PrivateBuild",
    "SpecialBuild",    "LegalTrademarks1", "LegalTrademarks2"};

// Reads the little-endian word in 4-byte slot `index`, so index 2 reads bytes 8 to 11; each byte
// goes through quint8 so a negative char does not spread its sign. The caller must make sure the
// array holds index*4+4 bytes.
quint32 dword(const QByteArray &bytes, int index)
{
    const int at = index * 4;
    return quint32(quint8(bytes[at])) | (quint32(quint8(bytes[at + 1])) << 8)
           | (quint32(quint8(bytes[at + 2])) << 16) | (quint32(quint8(bytes[at + 3])) << 24);
}

// Pads with leading zeros without cutting: padded(5, 2) gives "05", padded(123, 2) stays "123".
QString padded(quint32 value, int digits)
{
    return QString::number(value).rightJustified(digits, QLatin1Char('0'));
}

// Four upper-case hex digits, as the string-table names are built from: 0x4b0 gives "04B0".
QString hex4(quint16 value)
{
    return QString::number(value, 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

// Only the five listed values get a name; any other reads "Unknown".
QString osName(quint32 os)
{
    switch (os) {
    case 0x00010001: return QStringLiteral("DOS-Win16");
    case 0x00010004: return QStringLiteral("DOS-Win32");
    case 0x00020002: return QStringLiteral("OS/2-16 PM-16");
    case 0x00030003: return QStringLiteral("OS/2-32 PM-32");
    case 0x00040004: return QStringLiteral("NT-Win32");
    default: return QStringLiteral("Unknown");
    }
}

} // namespace CheckerVersionInfo

using namespace CheckerVersionInfo;

// Example: 0x00010002 and 0x00000003 give major 1, minor 2, build 0, revision 3, so "1.02.0003";
// with a build of 5 the tail becomes "05" + "03", giving "1.02.0503".
QString CFileVersionInfo::versionText(quint32 mostSignificant, quint32 leastSignificant)
{
    const quint32 major = mostSignificant >> 16;
    const quint32 minor = mostSignificant & 0xFFFF;
    const quint32 build = leastSignificant >> 16;
    const quint32 revision = leastSignificant & 0xFFFF;
    QString text = QString::number(major) + QLatin1Char('.') + padded(minor, 2) + QLatin1Char('.');
    if (build == 0)
        return text + padded(revision, 4);
    return text + padded(build, 2) + padded(revision, 2);
}

void CFileVersionInfo::setFullPathName(const QString &path)
{
    // An empty path is ignored and leaves the object as it was, without a refresh.
    if (path.isEmpty())
        return;
    m_fullPathName = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    Refresh();
}

void CFileVersionInfo::Refresh()
{
    // Only a path that is a file is read; a directory or a missing path passes a null block, which
    // turns Available false.
    const std::optional<QByteArray> block =
        QFileInfo(m_fullPathName).isFile() ? VersionResource::versionBlockOfFile(m_fullPathName)
                                           : std::nullopt;
    RefreshFromBlock(block ? &*block : nullptr);
}

void CFileVersionInfo::RefreshFromBlock(const QByteArray *block)
{
    using namespace VersionResource;
    // A null block and a block that does not parse are treated alike.
    const std::optional<Node> root = block ? parseBlock(*block) : std::nullopt;
    if (!root) {
        m_available = false;
        return;
    }
    m_available = true;
    const QByteArray &fixed = root->value;
    // The root's value is decoded as the fixed record only when it is long enough and its first
    // word is the signature: slot 1 is the structure version, slots 2 to 5 the file and product
    // versions, 7 the flags, 8 the OS, 9 and 10 the type and subtype.
    if (fixed.size() >= FixedRecordSize && dword(fixed, 0) == FixedSignature) {
        const quint32 structure = dword(fixed, 1);
        // The word's halves as "high.low": 0x00010000 gives "1.0".
        m_verStructure = QString::number(structure >> 16) + QLatin1Char('.')
                         + QString::number(structure & 0xFFFF);
        m_verFile = versionText(dword(fixed, 2), dword(fixed, 3));
        m_verProduct = versionText(dword(fixed, 4), dword(fixed, 5));
        static const char *const flagNames[6] = {"Debug ", "PreRel ", "Patched ",
                                                 "Private ", "Info ", "Special "};
        const quint32 flags = dword(fixed, 7);
        QString flagText;
        // Each of the low six flag bits adds its name and a blank, and the last blank is trimmed,
        // so flags 0x5 give "Debug Patched"; higher bits are ignored.
        for (int bit = 0; bit < 6; ++bit)
            if (flags & (1u << bit))
                flagText += QLatin1String(flagNames[bit]);
        m_fileFlags = flagText.trimmed();
        m_fileOS = osName(dword(fixed, 8));
        const quint32 type = dword(fixed, 9);
        const quint32 subType = dword(fixed, 10);
        static const char *const driverKinds[11] = {
            "Unknown", "Printer drv", "Keyboard drv", "Language drv", "Display drv", "Mouse drv",
            "Network drv", "System drv", "Installable", "Sound drv", "Comm drv"};
        static const char *const fontKinds[4] = {nullptr, "Raster Font", "Vector Font", "TrueType Font"};
        switch (type) {
        case 1: m_fileType = QStringLiteral("Application"); break;
        case 2: m_fileType = QStringLiteral("DLL"); break;
        case 3:
            m_fileType = QStringLiteral("Driver");
            // Subtypes 0 to 10 index the driver names; a larger one writes no subtype.
            if (subType <= 10)
                m_fileSubType = QLatin1String(driverKinds[subType]);
            break;
        case 4:
            m_fileType = QStringLiteral("Font");
            // Only font subtypes 1 to 3 have a name; entry 0 of the table is never read.
            if (subType >= 1 && subType <= 3)
                m_fileSubType = QLatin1String(fontKinds[subType]);
            break;
        case 5: m_fileType = QStringLiteral("VxD"); break;
        case 7: m_fileType = QStringLiteral("Lib"); break;
        default: m_fileType = QStringLiteral("Unknown"); break;
        }
    } else {
        // The root holds no fixed record: its texts are not made up from other bytes.
        m_verStructure.clear();
        m_verFile.clear();
        m_verProduct.clear();
        m_fileFlags.clear();
        m_fileOS.clear();
        m_fileType.clear();
        m_fileSubType.clear();
    }

    const Node *translation = find(*root, QStringLiteral("\\VarFileInfo\\Translation"));
    // Without a translation of at least one 4-byte entry, the language and the strings are not
    // read.
    if (!translation || translation->valueLength == 0 || translation->value.size() < 4)
        return;
    // Only the first translation entry is used: its low half is the language and its high half the
    // code page, so 0x04B00409 selects the table "\StringFileInfo\040904B0\".
    const quint32 first = dword(translation->value, 0);
    const auto language = quint16(first & 0xFFFF);
    const auto codePage = quint16(first >> 16);
    m_language = languageName(language);
    // Looks a key up under a table prefix; a missing node gives an empty text.
    const auto value = [&root](const QString &prefix, const char *key) {
        const Node *node = find(*root, prefix + QLatin1String(key));
        return node ? textOf(*node) : QString();
    };
    QString prefix = QStringLiteral("\\StringFileInfo\\") + hex4(language) + hex4(codePage) + QLatin1Char('\\');
    m_strings[2] = value(prefix, "CompanyName");
    // When the chosen table has no company name, the 0409 table of the same code page is tried; if
    // that one has a company name, it supplies all the other strings too.
    if (m_strings[2].isEmpty()) {
        const QString english = QStringLiteral("\\StringFileInfo\\0409") + hex4(codePage) + QLatin1Char('\\');
        const QString company = value(english, "CompanyName");
        if (!company.isEmpty()) {
            m_strings[2] = company;
            prefix = english;
        }
    }
    // Index 2 is skipped because the company name was settled above.
    for (int index = 1; index < 15; ++index)
        if (index != 2)
            m_strings[index] = value(prefix, keys[index]);
}

QString CFileVersionInfo::PredefinedName(int index)
{
    if (index < 0 || index > 14)
        return {};
    return QLatin1String(displayNames[index]);
}

QString CFileVersionInfo::PredefinedValue(int index) const
{
    if (index < 0 || index > 14)
        return {};
    // Item 0 comes from the translation's language rather than from the string table.
    return index == 0 ? m_language : m_strings[index];
}
