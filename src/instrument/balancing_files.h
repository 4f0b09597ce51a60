// The instrument's balancing files: the request of one file (one-plane or 3-point, numbered 0
// to 9), the two layouts decoded from the reply's data, and the rule that says which files give
// a report.
#pragma once

#include "instrument/link/instrument_frame.h"

#include <QByteArrayView>
#include <array>
#include <cstdint>

namespace Balancing {

enum class Kind { OnePlane, ThreePoint };

enum Command : std::uint8_t {
    OnePlaneCommand = 34,
    ThreePointCommand = 35,
};
constexpr int FileCount = 10;   // file numbers 0 to 9 of each kind
// The marker every valid file carries after its time stamp.
constexpr std::int16_t FormatMarker = 1947;
// The bytes of each layout; a shorter reply reads as if the rest were zeros.
constexpr int OnePlaneSize = 93;
constexpr int ThreePointSize = 110;
// The speed unit whose speeds are shown as stored (Hz); any other shows them times 60.
constexpr std::uint8_t HertzUnit = 28;

// The request of file `fileNumber` of a kind: no data, the file number as address.
InstrumentFrame RequestOf(Kind kind, int fileNumber);
std::uint8_t CommandOf(Kind kind);

// What a reply's data hold, as far as the report uses it. Amplitudes are in the vibration unit,
// phases and angles in degrees, speeds in Hz, masses in grams.
struct OnePlaneFile {
    std::int32_t timeStamp = 0;   // instrument time; 0: no file
    std::int16_t marker = 0;
    std::uint8_t vibrationUnit = 0;
    std::uint8_t speedUnit = 0;
    std::array<float, 3> Amplitude{};   // initial, trial and final run
    std::array<float, 3> PhaseA{};
    std::array<float, 3> Speed{};
    std::array<float, 3> Mass{};        // initial unbalance, trial weight, residual unbalance
    std::array<float, 3> PhaseM{};
    std::array<std::uint8_t, 3> runFlags{};
};

struct ThreePointFile {
    std::int32_t timeStamp = 0;
    std::int16_t marker = 0;
    std::uint8_t vibrationUnit = 0;
    std::uint8_t speedUnit = 0;
    std::array<float, 5> Amplitude{};   // initial run, three trial runs, final run
    std::array<float, 5> Speed{};
    std::array<float, 5> Mass{};        // [1..3] the trial weights
    std::array<std::uint8_t, 5> runFlags{};
    // Read only from a file whose runs allow a report.
    float Angle = 0;
    float CorrectionMass = 0;
};

// Why a file gives a report or not.
enum class Verdict {
    Report,
    NoTimeStamp,     // time stamp 0: the instrument holds no such file
    WrongMarker,     // not 1947: not a balancing file of this layout
    RunsMissing,     // the runs before the result were not all made
    FlagSumTooLarge, // the run flags add up past a byte: not a file the instrument wrote
};

template <typename File>
struct Decoded {
    Verdict verdict = Verdict::NoTimeStamp;
    File file;
    bool reports() const { return verdict == Verdict::Report; }
};

// Decodes the data of a reply with status 0. Bytes past the end of `data` read as 0.
Decoded<OnePlaneFile> DecodeOnePlane(QByteArrayView data);
Decoded<ThreePointFile> DecodeThreePoint(QByteArrayView data);

// The reply's data, as many bytes as its length says (within what a reply can hold).
QByteArrayView ReplyData(const InstrumentFrame &reply);

} // namespace Balancing
