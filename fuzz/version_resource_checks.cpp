// The version reader takes any bytes: a block it finds lies inside the image and is no longer
// than a version block can be, and every value it reads from a block comes out as text.
#include "version_resource_fuzz.h"

#include "checker/file_version_info.h"
#include "checker/version_resource.h"

const char *checkVersionResourceOnce(const QByteArray &input)
{
    const std::optional<QByteArray> block = VersionResource::versionBlockOfImage(input);
    if (block && (block->size() > VersionResource::MaxBlockSize || block->size() > input.size()))
        return "the version block is longer than the image or a version block can be";
    for (const QByteArray *bytes : {block ? &*block : nullptr, &input}) {
        if (!bytes)
            continue;
        CFileVersionInfo info;
        info.RefreshFromBlock(bytes);
        if (info.Available() != VersionResource::parseBlock(*bytes).has_value())
            return "the version is available exactly when the block's root holds";
        for (int index = -1; index <= 15; ++index)
            if (info.PredefinedValue(index).contains(QChar(0)))
                return "a string value holds a NUL";
    }
    return nullptr;
}
