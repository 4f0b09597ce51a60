// Finds the version block of a PE image and reads its keyed tree. Every read goes through
// ImageBytes, which answers nothing for a range outside the bytes it has.
#include "checker/version_resource.h"

#include <QFile>

namespace VersionResource {

namespace {

// Bounds-checked view over a byte range. Every read goes through holds(), so an offset or length
// taken from the file yields nullopt instead of a read past the end. at() does no check of its
// own, so callers first confirm the range with holds().
class ImageBytes {
public:
    ImageBytes(const unsigned char *data, std::size_t size) : m_data(data), m_size(size) {}

    // Written as offset <= size and length <= size - offset so no sum can wrap. With size 10:
    // offset 8, length 2 holds; offset 8, length 3 does not; offset 11 fails before the
    // subtraction.
    bool holds(std::uint64_t offset, std::uint64_t length) const
    {
        return offset <= m_size && length <= m_size - offset;
    }
    std::optional<std::uint16_t> u16(std::uint64_t offset) const
    {
        if (!holds(offset, 2))
            return std::nullopt;
        // Little-endian: the byte at offset is the low half.
        return std::uint16_t(m_data[offset] | (m_data[offset + 1] << 8));
    }
    std::optional<std::uint32_t> u32(std::uint64_t offset) const
    {
        if (!holds(offset, 4))
            return std::nullopt;
        return std::uint32_t(m_data[offset]) | (std::uint32_t(m_data[offset + 1]) << 8)
               | (std::uint32_t(m_data[offset + 2]) << 16) | (std::uint32_t(m_data[offset + 3]) << 24);
    }
    const unsigned char *at(std::uint64_t offset) const { return m_data + offset; }

private:
    const unsigned char *m_data;
    std::size_t m_size;
};

// Taken from a 40-byte section header: virtual address at +12, raw size at +16, raw file offset at
// +20.
struct Section {
    std::uint32_t virtualAddress;
    std::uint32_t rawSize;
    std::uint32_t rawOffset;
};

// The file offset of `length` bytes at a relative virtual address, when one section holds them.
std::optional<std::uint64_t> fileOffset(const std::vector<Section> &sections, const ImageBytes &bytes,
                                        std::uint32_t rva, std::uint32_t length)
{
    // The first section that starts at or below rva and holds all of rva..rva+length in its raw
    // data wins. Example: section at 0x1000, raw size 0x200, raw offset 0x400; rva 0x1010 with
    // length 16 gives 0x410.
    for (const Section &section : sections) {
        if (rva < section.virtualAddress)
            continue;
        // 64-bit arithmetic, so into + length cannot wrap even for rva near 0xFFFFFFFF.
        const std::uint64_t into = std::uint64_t(rva) - section.virtualAddress;
        if (into + length > section.rawSize)
            continue;
        const std::uint64_t offset = std::uint64_t(section.rawOffset) + into;
        if (bytes.holds(offset, length))
            return offset;
    }
    return std::nullopt;
}

// One entry of a resource directory: its id (or name mark) and where it points.
struct DirectoryEntry {
    std::uint32_t name;
    std::uint32_t target;
    // The high bit of name marks a string name rather than a numeric id; the high bit of target
    // marks a subdirectory rather than a data entry.
    bool isNamed() const { return name & 0x80000000u; }
    bool isDirectory() const { return target & 0x80000000u; }
    // Relative to the start of the resource section, not to the file.
    std::uint32_t offset() const { return target & 0x7FFFFFFFu; }
};

// A directory has a 16-byte header with the named count at +12 and the id count at +14, followed
// by 8-byte entries. Reading stops at the first entry that runs past the bytes, keeping the ones
// before it.
std::vector<DirectoryEntry> directoryEntries(const ImageBytes &bytes, std::uint64_t directory)
{
    std::vector<DirectoryEntry> entries;
    const auto named = bytes.u16(directory + 12);
    const auto ids = bytes.u16(directory + 14);
    if (!named || !ids)
        return entries;
    const int count = *named + *ids;
    for (int i = 0; i < count; ++i) {
        const std::uint64_t at = directory + 16 + std::uint64_t(i) * 8;
        const auto name = bytes.u32(at);
        const auto target = bytes.u32(at + 4);
        if (!name || !target)
            break;
        entries.push_back({*name, *target});
    }
    return entries;
}

std::optional<QByteArray> findVersionBlock(const ImageBytes &bytes)
{
    // 64 bytes cover the DOS header, so the read of the PE header offset at 0x3C below is in
    // range.
    if (!bytes.holds(0, 64) || bytes.at(0)[0] != 'M' || bytes.at(0)[1] != 'Z')
        return std::nullopt;
    const std::uint64_t pe = *bytes.u32(0x3C);
    if (!bytes.holds(pe, 24) || bytes.at(pe)[0] != 'P' || bytes.at(pe)[1] != 'E' || bytes.at(pe)[2] != 0
        || bytes.at(pe)[3] != 0)
        return std::nullopt;
    const std::uint64_t coff = pe + 4;
    // Both reads fall inside the 24 bytes checked at pe: the section count at pe+6 and the
    // optional header size at pe+20.
    const std::uint16_t sectionCount = *bytes.u16(coff + 2);
    const std::uint16_t optionalSize = *bytes.u16(coff + 16);
    const std::uint64_t optional = coff + 20;
    const auto magic = bytes.u16(optional);
    if (!magic)
        return std::nullopt;
    std::uint64_t countAt;
    std::uint64_t directoriesAt;
    // 0x10B is PE32 and 0x20B is PE32+. PE32+ widens some fields, so its directory count and
    // directory array start 16 bytes later.
    if (*magic == 0x10B) {
        countAt = optional + 92;
        directoriesAt = optional + 96;
    } else if (*magic == 0x20B) {
        countAt = optional + 108;
        directoriesAt = optional + 112;
    } else {
        return std::nullopt;
    }
    const auto directoryCount = bytes.u32(countAt);
    // The resource directory is the third; it must lie inside the optional header.
    if (!directoryCount || *directoryCount < 3 || directoriesAt + 24 > optional + optionalSize)
        return std::nullopt;
    // Each directory is 8 bytes, so the third one's RVA sits at +16.
    const auto resourceRva = bytes.u32(directoriesAt + 16);
    if (!resourceRva || *resourceRva == 0)
        return std::nullopt;

    std::vector<Section> sections;
    // The section table follows the optional header by its stated size; entries are 40 bytes each.
    // A table cut short keeps only the sections read before the cut.
    const std::uint64_t table = optional + optionalSize;
    for (int i = 0; i < sectionCount; ++i) {
        const std::uint64_t at = table + std::uint64_t(i) * 40;
        const auto virtualAddress = bytes.u32(at + 12);
        const auto rawSize = bytes.u32(at + 16);
        const auto rawOffset = bytes.u32(at + 20);
        if (!virtualAddress || !rawSize || !rawOffset)
            break;
        sections.push_back({*virtualAddress, *rawSize, *rawOffset});
    }
    // 16 bytes is enough for the root directory header.
    const auto base = fileOffset(sections, bytes, *resourceRva, 16);
    if (!base)
        return std::nullopt;

    // Type, then name, then language: three levels, the first entry of each below the type.
    std::optional<DirectoryEntry> typeEntry;
    for (const DirectoryEntry &entry : directoryEntries(bytes, *base))
        if (!entry.isNamed() && entry.name == VersionType && entry.isDirectory()) {
            typeEntry = entry;
            break;
        }
    if (!typeEntry)
        return std::nullopt;
    const auto names = directoryEntries(bytes, *base + typeEntry->offset());
    if (names.empty() || !names.front().isDirectory())
        return std::nullopt;
    const auto languages = directoryEntries(bytes, *base + names.front().offset());
    // The language level must point to a data entry, not to a further directory.
    if (languages.empty() || languages.front().isDirectory())
        return std::nullopt;
    // The data entry holds an image-relative RVA at +0 and a size at +4. The RVA is mapped through
    // the sections again, unlike the directory offsets.
    const std::uint64_t dataEntry = *base + languages.front().offset();
    const auto dataRva = bytes.u32(dataEntry);
    const auto dataSize = bytes.u32(dataEntry + 4);
    if (!dataRva || !dataSize || *dataSize == 0)
        return std::nullopt;
    // A stated size of 0x20000 is read as 0xFFFF bytes.
    const std::uint32_t length = std::min<std::uint32_t>(*dataSize, MaxBlockSize);
    const auto offset = fileOffset(sections, bytes, *dataRva, length);
    if (!offset)
        return std::nullopt;
    // QByteArray copies the bytes, so the block stays valid after versionBlockOfFile unmaps the
    // file.
    return QByteArray(reinterpret_cast<const char *>(bytes.at(*offset)), qsizetype(length));
}

constexpr int MaxDepth = 8;

// Rounds up to a multiple of four: 5 and 7 become 8, while 8 stays 8.
std::uint64_t alignFour(std::uint64_t offset) { return (offset + 3) & ~std::uint64_t(3); }

// Reads the record at `offset`, which may use the bytes up to `end`; nullopt when its header
// does not hold.
std::optional<Node> readNode(const ImageBytes &bytes, std::uint64_t offset, std::uint64_t end, int depth,
                             std::uint64_t *next)
{
    // Record layout: 16-bit length, value length and type, then a NUL-terminated UTF-16 key,
    // padding to 4, the value, padding, then child records.
    const auto length = bytes.u16(offset);
    const auto valueLength = bytes.u16(offset + 2);
    const auto type = bytes.u16(offset + 4);
    if (!length || !valueLength || !type || *length < 6 || offset + 6 > end)
        return std::nullopt;
    // nodeEnd is clipped to the parent's end, so no child reaches outside its parent. next uses
    // the stated length, and the parent's loop bound stops any overrun.
    const std::uint64_t nodeEnd = std::min<std::uint64_t>(offset + *length, end);
    *next = alignFour(offset + *length);
    Node node;
    node.type = *type;
    node.valueLength = *valueLength;
    std::uint64_t at = offset + 6;
    while (at + 2 <= nodeEnd) {
        const std::uint16_t unit = *bytes.u16(at);
        at += 2;
        if (unit == 0)
            break;
        node.key.append(QChar(char16_t(unit)));
    }
    at = alignFour(at);
    // Text values count 16-bit words: a value length of 5 means 10 bytes.
    const std::uint64_t valueBytes = node.type == 1 ? std::uint64_t(*valueLength) * 2 : *valueLength;
    if (at < nodeEnd) {
        const std::uint64_t take = std::min(valueBytes, nodeEnd - at);
        node.value = QByteArray(reinterpret_cast<const char *>(bytes.at(at)), qsizetype(take));
    }
    // At MaxDepth the node is returned without children, which bounds the recursion.
    if (depth >= MaxDepth)
        return node;
    std::uint64_t child = alignFour(at + valueBytes);
    while (child + 6 <= nodeEnd) {
        std::uint64_t after = 0;
        auto read = readNode(bytes, child, nodeEnd, depth + 1, &after);
        // An unreadable child ends the list; the children read before it are kept.
        if (!read)
            break;
        node.children.push_back(std::move(*read));
        child = after;
    }
    return node;
}

} // namespace

std::optional<QByteArray> versionBlockOfImage(const unsigned char *image, std::size_t size)
{
    if (!image)
        return std::nullopt;
    return findVersionBlock(ImageBytes(image, size));
}

std::optional<QByteArray> versionBlockOfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0)
        return std::nullopt;
    const qint64 size = file.size();
    // The block is already a copy when unmap runs.
    if (uchar *mapped = file.map(0, size)) {
        auto block = versionBlockOfImage(mapped, std::size_t(size));
        file.unmap(mapped);
        return block;
    }
    // A file that cannot be mapped (a device, a pipe) is read in full up to a bound.
    const QByteArray bytes = file.read(qint64(64) * 1024 * 1024);
    return versionBlockOfImage(bytes);
}

std::optional<Node> parseBlock(const QByteArray &block)
{
    const ImageBytes bytes(reinterpret_cast<const unsigned char *>(block.constData()),
                           std::size_t(block.size()));
    std::uint64_t next = 0;
    // The root record is bounded by the whole block; the offset after it is not used.
    return readNode(bytes, 0, std::uint64_t(block.size()), 0, &next);
}

const Node *find(const Node &root, const QString &subBlock)
{
    const Node *node = &root;
    // Empty parts are skipped, so "\" gives no keys and returns the root. Among duplicate keys,
    // the first matching child wins.
    const QStringList keys = subBlock.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (const QString &key : keys) {
        const Node *found = nullptr;
        for (const Node &child : node->children)
            if (child.key.compare(key, Qt::CaseInsensitive) == 0) {
                found = &child;
                break;
            }
        if (!found)
            return nullptr;
        node = found;
    }
    return node;
}

QString textOf(const Node &node)
{
    if (node.valueLength == 0)
        return {};
    QString text;
    // Pairs of bytes are read as little-endian UTF-16. A trailing odd byte is ignored, and reading
    // ends at a NUL unit.
    for (qsizetype i = 0; i + 1 < node.value.size(); i += 2) {
        const auto unit = char16_t(std::uint8_t(node.value[i]) | (std::uint8_t(node.value[i + 1]) << 8));
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

} // namespace VersionResource
