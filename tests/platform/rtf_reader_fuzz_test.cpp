// The fuzz check of the rich-text reader over the seed corpus and over seeds mutated at random
// with a fixed seed: no crash, no input past the bounds, and written documents that read back.
#include "database/connection/default_report_designs.h"
#include "rtf_reader_fuzz.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

QList<QByteArray> seeds()
{
    QList<QByteArray> found;
    const QDir corpus(QStringLiteral(TAVREL_SOURCE_DIR "/fuzz/corpus/rtf"));
    for (const QString &name : corpus.entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name)) {
        QFile file(corpus.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            found.append(file.readAll());
    }
    for (int number = 1; number <= ReportDesigns::kDesignCount; ++number)
        if (const auto design = ReportDesigns::defaultDesign(number))
            found.append(design->toLatin1());
    return found;
}

// Pieces of rich text that reach the reader's corners: groups, destinations, tables, lists,
// pictures, binary data, Unicode and numbers at their limits.
const char *const Tokens[] = {
    "{", "}", "\\par ", "\\pard", "\\cell ", "\\row ", "\\trowd", "\\cellx-30", "\\cellx99999",
    "\\clvmgf", "\\clvmrg", "\\clmrg", "\\intbl ", "\\pict", "\\pngblip ", "\\dibitmap0 ",
    "\\wmetafile8 ", "\\bin4 ", "\\bin99999999 ", "\\u-1", "\\u70000?", "\\uc9 ", "\\'ff", "\\'8",
    "{\\*\\x ", "\\ls1 ", "\\ls-4 ", "\\ilvl99 ", "{\\*\\pn\\pnlvlblt}", "{\\pntext x}",
    "{\\fonttbl{\\f1\\fcharset128 A;}}", "\\f1 ", "{\\colortbl;\\red999;}", "\\cf1 ", "\\fs-9 ",
    "\\fs9999999999 ", "\\li-99999 ", "\\tx5\\tqr\\tx2 ", "\\page ", "\\pagebb ", "\\line ",
    "\\tab ", "{\\field{\\*\\fldinst x}{\\fldrslt y}}", "\\nestcell ", "\\nestrow ", "\\upr",
    "{\\*\\ud ", "{\\object{\\result ", "\\v ", "\\plain ", "\\b ", "\\qc ", "\\sl-400\\slmult0 ",
    "\\\\", "\\{", "\\}", "\\*", "0123456789abcdef", "\xe9\xff\x81", "\x82\xa0",
};

QByteArray mutate(QByteArray input, QRandomGenerator &random, const QList<QByteArray> &pool)
{
    const int steps = 1 + int(random.bounded(8));
    for (int step = 0; step < steps; ++step) {
        const qsizetype at = input.isEmpty() ? 0 : qsizetype(random.bounded(int(input.size())));
        switch (random.bounded(6)) {
        case 0:   // flip a byte
            if (!input.isEmpty())
                input[at] = char(random.bounded(256));
            break;
        case 1:   // put a token in
            input.insert(at, Tokens[random.bounded(int(std::size(Tokens)))]);
            break;
        case 2:   // cut a piece out
            input.remove(at, qsizetype(random.bounded(32)));
            break;
        case 3: {  // repeat a piece
            const QByteArray piece = input.mid(at, qsizetype(random.bounded(64)));
            input.insert(at, piece.repeated(1 + int(random.bounded(4))));
            break;
        }
        case 4: {  // splice in a piece of another seed
            const QByteArray &other = pool[random.bounded(int(pool.size()))];
            const qsizetype from = other.isEmpty() ? 0 : qsizetype(random.bounded(int(other.size())));
            input.insert(at, other.mid(from, qsizetype(random.bounded(128))));
            break;
        }
        default:   // truncate
            input.truncate(at);
            break;
        }
    }
    return input.left(16 * 1024);
}

// Damaged pictures make the image decoders warn; the check is what counts here.
class QuietWarnings {
public:
    QuietWarnings() : previous(qInstallMessageHandler(drop)) {}
    ~QuietWarnings() { qInstallMessageHandler(previous); }
    QuietWarnings(const QuietWarnings &) = delete;
    QuietWarnings &operator=(const QuietWarnings &) = delete;

private:
    static void drop(QtMsgType, const QMessageLogContext &, const QString &) {}
    QtMessageHandler previous;
};

} // namespace

TEST(RtfReaderFuzz, EverySeedPassesTheCheck)
{
    const QList<QByteArray> corpus = seeds();
    ASSERT_GE(corpus.size(), 7);
    for (const QByteArray &seed : corpus) {
        const char *failure = checkRtfReaderOnce(seed);
        EXPECT_EQ(failure, nullptr) << failure << "\n" << seed.left(300).toStdString();
    }
}

TEST(RtfReaderFuzz, MutatedSeedsPassTheCheck)
{
    const QList<QByteArray> corpus = seeds();
    QuietWarnings quiet;
    QRandomGenerator random(20240518);   // fixed: a failure repeats
    // About a second here, a few under the sanitizers; TAVREL_FUZZ_ROUNDS asks for more.
    const int Rounds = qEnvironmentVariableIntValue("TAVREL_FUZZ_ROUNDS") > 0
                           ? qEnvironmentVariableIntValue("TAVREL_FUZZ_ROUNDS")
                           : 6000;
    int failures = 0;
    for (int round = 0; round < Rounds && failures < 5; ++round) {
        const QByteArray input = mutate(corpus[round % corpus.size()], random, corpus);
        if (const char *failure = checkRtfReaderOnce(input)) {
            ++failures;
            ADD_FAILURE() << failure << " in round " << round << ":\n"
                          << input.toPercentEncoding(" {}\\;").left(2000).toStdString();
        }
    }
}
