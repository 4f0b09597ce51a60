// The reader's picture groups: the payload in hex or binary, its kind and its shown size.
#include "platform/rtf/rtf_limits.h"
#include "platform/rtf/rtf_parser.h"

#include <algorithm>

namespace {

// Maps one hex digit of either case to 0–15 and gives -1 for anything else, so pictureText passes
// over spaces and line breaks inside the payload.
int nibbleValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

// Records the kind and size words of the open picture group in `picture`; kinds that are not
// decoded here reset the kind to Unknown, and the scale percentages are clamped to 1–10000.
void RtfParser::pictureWord(QStringView word, bool /*hasParameter*/, int parameter)
{
    using Kind = RtfPictures::Kind;
    if (word == u"pngblip")
        picture.kind = Kind::Png;
    else if (word == u"jpegblip")
        picture.kind = Kind::Jpeg;
    else if (word == u"dibitmap")
        picture.kind = Kind::Dib;
    else if (word == u"wmetafile")
        picture.kind = Kind::WindowsMetafile;
    else if (word == u"emfblip")
        picture.kind = Kind::EnhancedMetafile;
    else if (word == u"wbitmap" || word == u"macpict" || word == u"pmmetafile")
        picture.kind = Kind::Unknown;
    else if (word == u"picw")
        picture.width = parameter;
    else if (word == u"pich")
        picture.height = parameter;
    else if (word == u"picwgoal")
        picture.goalWidth = parameter;
    else if (word == u"pichgoal")
        picture.goalHeight = parameter;
    else if (word == u"picscalex")
        picture.scaleX = std::clamp(parameter, 1, 10000);
    else if (word == u"picscaley")
        picture.scaleY = std::clamp(parameter, 1, 10000);
}

void RtfParser::pictureText(QStringView text)
{
    for (const QChar c : text) {
        const int value = nibbleValue(c);
        if (value < 0)
            continue;
        // The first digit of a pair waits in picture.nibble (-1 when none). Because it lasts
        // across calls, a pair split over two text tokens still joins; for example, "4a" gives
        // 4*16+10 = 74.
        if (picture.nibble < 0) {
            picture.nibble = value;
            continue;
        }
        // Once the bound is reached, the rest of the payload is dropped and the picture is marked
        // too large; closePicture then marks the document truncated instead of adding it.
        if (picture.bytes.size() >= RtfLimits::MaxPictureBytes) {
            picture.tooLarge = true;
            return;
        }
        picture.bytes.append(char(picture.nibble * 16 + value));
        picture.nibble = -1;
    }
}

void RtfParser::closePicture()
{
    // The state is moved out and reset first, so that every return path leaves a fresh state for
    // the next picture group.
    PictureState done = std::move(picture);
    picture = PictureState{};
    if (done.tooLarge || done.bytes.isEmpty()) {
        truncated = truncated || done.tooLarge;
        return;
    }
    const std::optional<RtfPictures::Picture> decoded = RtfPictures::decode(done.kind, done.bytes);
    if (!decoded)
        return;
    if (pictureBytesTotal + decoded->bytes.size() > RtfLimits::MaxPictureBytesPerDocument) {
        truncated = true;
        return;
    }
    const QString name = RtfPictures::resourceName(decoded->bytes);
    // Pictures are stored once for each resource name, and only a new one adds to the running
    // total.
    if (!document.pictures.contains(name)) {
        pictureBytesTotal += decoded->bytes.size();
        document.pictures.insert(name, decoded->bytes);
    }
    // The shown size: the size the document asks for, else the picture's own at 96 dots an
    // inch, both scaled as the document says; in document units (15 twips each).
    double widthTwips = done.goalWidth > 0 ? done.goalWidth : decoded->pixels.width() * 15.0;
    double heightTwips = done.goalHeight > 0 ? done.goalHeight : decoded->pixels.height() * 15.0;
    widthTwips = widthTwips * done.scaleX / 100.0;
    heightTwips = heightTwips * done.scaleY / 100.0;
    // Each side is clamped to between 1 unit and MaxPictureSide units; for example, a goal of 1440
    // twips at scale 50 gives 720 twips, which is 48 units.
    const double largest = RtfLimits::MaxPictureSide * 15.0;
    addPicture(name, QSizeF(std::clamp(widthTwips, 15.0, largest) / 15.0,
                            std::clamp(heightTwips, 15.0, largest) / 15.0));
}
