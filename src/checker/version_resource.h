// Our reader of the version resource of Windows program files (PE images): finds the version
// block among the image's resources and reads its tree of keyed values, checking every offset
// and length against the bytes it has, so that a damaged or hostile file gives no block, never
// a read outside the bytes.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace VersionResource {

// The resource type of version blocks.
constexpr std::uint32_t VersionType = 16;
// The signature at the start of the fixed version record.
constexpr std::uint32_t FixedSignature = 0xFEEF04BD;
constexpr int FixedRecordSize = 52;
// Version blocks count their length in 16 bits.
constexpr int MaxBlockSize = 0xFFFF;

// The bytes of the first version resource of a PE image (the first name, the first language),
// or nullopt when the image has none or its headers or resource directory do not hold.
std::optional<QByteArray> versionBlockOfImage(const unsigned char *image, std::size_t size);
inline std::optional<QByteArray> versionBlockOfImage(const QByteArray &image)
{
    return versionBlockOfImage(reinterpret_cast<const unsigned char *>(image.constData()),
                               std::size_t(image.size()));
}
// The same for a file, read through a memory map; nullopt also when it cannot be read.
[[nodiscard]] std::optional<QByteArray> versionBlockOfFile(const QString &path);

// One value of a version block: its key, its type (1 text, 0 binary), its value bytes and the
// values below it.
struct Node {
    QString key;
    std::uint16_t type = 0;
    std::uint16_t valueLength = 0;   // as the block states it: words for text, bytes otherwise
    QByteArray value;                // the value's bytes, cut to what the block holds
    std::vector<Node> children;
};

// The tree of a version block; nullopt when its root record does not hold.
std::optional<Node> parseBlock(const QByteArray &block);

// The value at a path of keys separated by backslashes (a lone backslash is the root,
// "\StringFileInfo\040904B0\CompanyName" a string), keys matched without regard to case;
// nullptr when missing.
const Node *find(const Node &root, const QString &subBlock);

// The text of a text value, up to its first NUL; empty for a value of length 0.
QString textOf(const Node &node);

// The name of a Windows language identifier ("English (United States)"); "Language Neutral"
// for one we do not know.
QString languageName(std::uint16_t languageId);

} // namespace VersionResource
