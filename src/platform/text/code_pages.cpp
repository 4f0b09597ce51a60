#include "platform/text/code_pages.h"

#include "platform/text/cp1252.h"

#include <QHash>
#include <cerrno>
#include <iconv.h>

namespace CodePages {

namespace {

// An open conversion per code page, kept for the life of the thread: documents switch code
// pages at every font change, and opening a conversion costs more than a short run of text.
class Converters {
public:
    ~Converters()
    {
        for (iconv_t handle : std::as_const(open))
            if (handle != iconv_t(-1))
                iconv_close(handle);
    }

    iconv_t forCodePage(int codePage)
    {
        const auto found = open.constFind(codePage);
        if (found != open.constEnd())
            return *found;
        const QByteArray name = codePage == 10000 ? QByteArray("MACINTOSH")
                                                  : "CP" + QByteArray::number(codePage);
        const iconv_t handle = iconv_open("UTF-16LE", name.constData());
        open.insert(codePage, handle);
        return handle;
    }

private:
    QHash<int, iconv_t> open;
};

Converters &converters()
{
    thread_local Converters perThread;
    return perThread;
}

} // namespace

int fromCharset(int charset)
{
    switch (charset) {
    case 0: return 1252;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0;
    }
}

bool isDoubleByte(int codePage)
{
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950
        || codePage == 1361;
}

QString decode(const QByteArray &bytes, int codePage)
{
    if (bytes.isEmpty())
        return {};
    if (codePage == 0 || codePage == 1252)
        return Cp1252::decode(bytes);
    const iconv_t handle = converters().forCodePage(codePage);
    if (handle == iconv_t(-1))
        return Cp1252::decode(bytes);
    iconv(handle, nullptr, nullptr, nullptr, nullptr);   // back to the initial state

    QString text;
    // No code page gives more than two UTF-16 units for a byte.
    QByteArray out(bytes.size() * 4 + 8, Qt::Uninitialized);
    // Some converters (1255, 1258) hold a letter back until they know that no combining mark
    // follows it; a flush gives out what they hold, so that no run loses its last letter.
    auto convert = [&](char **in, std::size_t *inLeft) {
        char *outPtr = out.data();
        std::size_t outLeft = std::size_t(out.size());
        const std::size_t result = iconv(handle, in, inLeft, &outPtr, &outLeft);
        const qsizetype written = out.size() - qsizetype(outLeft);
        text += QStringView(reinterpret_cast<const char16_t *>(out.constData()), written / 2);
        return result;
    };
    char *in = const_cast<char *>(bytes.constData());
    std::size_t inLeft = std::size_t(bytes.size());
    while (inLeft > 0) {
        if (convert(&in, &inLeft) != std::size_t(-1))
            break;
        if (errno == E2BIG)
            continue;
        // An undefined byte, or a lead byte without its second byte at the end: what was held
        // back comes before it.
        convert(nullptr, nullptr);
        text += QChar(QChar::ReplacementCharacter);
        ++in;
        --inLeft;
        iconv(handle, nullptr, nullptr, nullptr, nullptr);
    }
    convert(nullptr, nullptr);
    return text;
}

} // namespace CodePages
