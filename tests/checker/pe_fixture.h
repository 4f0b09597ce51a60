// Writes small Windows program images (PE) holding a version resource, so that the version
// reader is tested on files laid out as real ones are.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <utility>
#include <vector>

namespace PeFixture {

// One StringFileInfo table: its key, and the name and value pairs written in order as String
// records under it.
struct StringTable {
    QString key;   // language and code page as eight hex digits, "040904B0"
    std::vector<std::pair<QString, QString>> strings;
};

struct VersionLayout {
    quint32 structureVersion = 0x00010000;
    quint32 fileMS = 0x00010002;
    quint32 fileLS = 0x00030004;
    quint32 productMS = 0x00010002;
    quint32 productLS = 0x00030004;
    quint32 flags = 0;
    quint32 os = 0x00040004;
    quint32 type = 1;
    quint32 subType = 0;
    bool withFixedRecord = true;
    // Language in the low half, code page in the high half; none: no VarFileInfo.
    std::vector<quint32> translations{0x04B00409};
    std::vector<StringTable> tables{{QStringLiteral("040904B0"),
                                     {{QStringLiteral("CompanyName"), QStringLiteral("Acme Tools")},
                                      {QStringLiteral("FileVersion"), QStringLiteral("1.2.3.4")}}}};
};

namespace Detail {

// Little-endian writes over bytes that already exist; put32 writes the low half first.
inline void put16(QByteArray &bytes, int at, quint32 value)
{
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char((value >> 8) & 0xFF);
}

inline void put32(QByteArray &bytes, int at, quint32 value)
{
    put16(bytes, at, value & 0xFFFF);
    put16(bytes, at + 2, value >> 16);
}

// Little-endian appends, used while a record grows.
inline void append16(QByteArray &bytes, quint32 value)
{
    bytes.append(char(value & 0xFF));
    bytes.append(char((value >> 8) & 0xFF));
}

inline void append32(QByteArray &bytes, quint32 value)
{
    append16(bytes, value & 0xFFFF);
    append16(bytes, value >> 16);
}

// Aligns to four bytes counted from the start of the array, which is the start of the record being
// built; records are placed at four-byte offsets, so this matches the alignment in the file.
inline void padFour(QByteArray &bytes)
{
    while (bytes.size() % 4)
        bytes.append('\0');
}

// UTF-16LE with a terminating zero unit, so "ab" gives six bytes.
inline QByteArray utf16z(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text)
        append16(bytes, c.unicode());
    append16(bytes, 0);
    return bytes;
}

// One record: length, value length, type, key, padding, value, padding, children.
inline QByteArray node(const QString &key, quint16 type, const QByteArray &value, quint16 valueLength,
                const std::vector<QByteArray> &children)
{
    // Six header bytes are reserved and filled once the total size is known. The length covers
    // key, value and children, but not padding after the last child, since each parent pads before
    // every child it adds.
    QByteArray bytes(6, '\0');
    bytes += utf16z(key);
    padFour(bytes);
    bytes += value;
    for (const QByteArray &child : children) {
        padFour(bytes);
        bytes += child;
    }
    put16(bytes, 0, quint32(bytes.size()));
    // The caller passes valueLength because its unit differs: text values (type 1) count UTF-16
    // units including the zero, binary values (type 0) count bytes.
    put16(bytes, 2, valueLength);
    put16(bytes, 4, type);
    return bytes;
}

} // namespace Detail

using namespace Detail;

// The version block (VS_VERSIONINFO) described by a layout.
inline QByteArray versionBlock(const VersionLayout &layout)
{
    QByteArray fixed;
    if (layout.withFixedRecord) {
        // The fixed record is 13 dwords, 52 bytes, starting with its signature; 0x3F fills the
        // flags-mask position and the two date dwords stay zero.
        for (quint32 value : {0xFEEF04BDu, layout.structureVersion, layout.fileMS, layout.fileLS, layout.productMS,
                              layout.productLS, 0x3Fu, layout.flags, layout.os, layout.type, layout.subType, 0u, 0u})
            append32(fixed, value);
    }
    std::vector<QByteArray> children;
    // An empty tables list writes no StringFileInfo, and an empty translations list writes no
    // VarFileInfo.
    if (!layout.tables.empty()) {
        std::vector<QByteArray> tables;
        for (const StringTable &table : layout.tables) {
            std::vector<QByteArray> strings;
            for (const auto &[key, value] : table.strings)
                strings.push_back(node(key, 1, utf16z(value), quint16(value.size() + 1), {}));
            tables.push_back(node(table.key, 1, {}, 0, strings));
        }
        children.push_back(node(QStringLiteral("StringFileInfo"), 1, {}, 0, tables));
    }
    if (!layout.translations.empty()) {
        QByteArray list;
        for (quint32 translation : layout.translations)
            append32(list, translation);
        // Translation is binary, so its value length is in bytes: four per entry.
        const QByteArray var = node(QStringLiteral("Translation"), 0, list, quint16(list.size()), {});
        children.push_back(node(QStringLiteral("VarFileInfo"), 1, {}, 0, {var}));
    }
    return node(QStringLiteral("VS_VERSION_INFO"), 0, fixed, quint16(fixed.size()), children);
}

namespace Detail {

inline QByteArray laidOutImage(const QByteArray *block, bool pe32Plus)
{
    // The DOS header's e_lfanew at 0x3C points to the PE signature at 0x40. The 20-byte COFF
    // header follows the four-byte signature, then the optional header at 0x58 and one section
    // header. The section's raw data starts at 0x200 and is mapped at RVA 0x1000.
    const int peAt = 0x40;
    // 224 and 240 are the optional header sizes with sixteen data directories, for PE32 and PE32+.
    const int optionalSize = pe32Plus ? 240 : 224;
    const int optionalAt = peAt + 24;
    // sectionAt is 312 for PE32 and 328 for PE32+; with the 40-byte section header both end below
    // 0x200.
    const int sectionAt = optionalAt + optionalSize;
    const int rawAt = 0x200;
    const quint32 rva = 0x1000;
    QByteArray resources;
    if (block) {
        // Type directory -> name directory -> language directory -> data entry -> block.
        resources.fill('\0', 0x58);
        put16(resources, 0x0E, 1);
        put32(resources, 0x10, 16);
        put32(resources, 0x14, 0x80000000u | 0x18);
        put16(resources, 0x18 + 0x0E, 1);
        put32(resources, 0x18 + 0x10, 1);
        put32(resources, 0x18 + 0x14, 0x80000000u | 0x30);
        put16(resources, 0x30 + 0x0E, 1);
        put32(resources, 0x30 + 0x10, 0x0409);
        put32(resources, 0x30 + 0x14, 0x48);
        put32(resources, 0x48, rva + 0x58);
        put32(resources, 0x4C, quint32(block->size()));
        resources += *block;
        padFour(resources);
    }
    QByteArray bytes(rawAt, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    put32(bytes, 0x3C, peAt);
    bytes[peAt] = 'P';
    bytes[peAt + 1] = 'E';
    put16(bytes, peAt + 4, pe32Plus ? 0x8664 : 0x14C);
    // With no block there is no section at all, so a reader finds no resources.
    put16(bytes, peAt + 6, block ? 1 : 0);
    put16(bytes, peAt + 20, quint32(optionalSize));
    put16(bytes, peAt + 22, 0x2102);
    put16(bytes, optionalAt, pe32Plus ? 0x20B : 0x10B);
    // NumberOfRvaAndSizes sits at 92 in PE32 and at 108 in PE32+, with the data directories right
    // after it; the resource directory is the third, 16 bytes in.
    const int countAt = optionalAt + (pe32Plus ? 108 : 92);
    put32(bytes, countAt, 16);
    if (block) {
        put32(bytes, countAt + 4 + 16, rva);
        put32(bytes, countAt + 4 + 20, quint32(resources.size()));
        const QByteArray name(".rsrc\0\0\0", 8);
        for (int i = 0; i < 8; ++i)
            bytes[sectionAt + i] = name[i];
        // Virtual and raw sizes are both the resource size, so an RVA maps to file offset 0x200
        // plus its distance from 0x1000.
        put32(bytes, sectionAt + 8, quint32(resources.size()));
        put32(bytes, sectionAt + 12, rva);
        put32(bytes, sectionAt + 16, quint32(resources.size()));
        put32(bytes, sectionAt + 20, rawAt);
        bytes += resources;
    }
    return bytes;
}

} // namespace Detail

using namespace Detail;

// A PE image whose resources hold `block` as its version resource; pe32Plus for the 64-bit
// layout of the optional header.
inline QByteArray image(const QByteArray &block, bool pe32Plus = false)
{
    return laidOutImage(&block, pe32Plus);
}

// A PE image without resources.
inline QByteArray imageWithoutResources()
{
    return laidOutImage(nullptr, false);
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}


// A PE image holding the version block of a layout.
inline QByteArray image(const VersionLayout &layout)
{
    return image(versionBlock(layout));
}

} // namespace PeFixture
