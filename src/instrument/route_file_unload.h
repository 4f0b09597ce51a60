// Unloading the measured route from the instrument into a route file: every record is asked for
// in turn and stored as the instrument returned it, with the spectrum of each vibration record,
// into the route file in the making; then the route's InfoDB row is written, the whole file put
// in the route file's place and the outcome reported. Nothing of the measurement database is
// read or written.
#pragma once

#include "instrument/instrument_session.h"
#include "instrument/route_file_draft.h"
#include "instrument/transfer_window.h"

#include <QByteArrayView>
#include <QString>

namespace RouteFileUnload {

enum Command : std::uint8_t { SpectrumCommand = 37 };

// What the unload asks of the route-to-file window it runs in beyond what every transfer asks:
// its progress bar.
class RouteFileView : public TransferWindow {
public:
    virtual void drawProgress(float fraction) = 0;
};

struct RouteFileContext {
    const InstrumentLink &link;
    InstrumentSessionState &state;
    RouteFileView &view;
    // The route file in the making (modTransferFile::CreateRouteFile): filled, and put in the
    // route file's place once its last record and its InfoDB row are in it.
    RouteFile::Draft &draft;
    std::int32_t activeRegisterId = 0;
    QString instrumentSerial;
    // The InfoDB time stamp (a day number); the current local time when not set.
    double timeStamp = -1;
};

// Only a run that got past its last record puts the new route file in place; every other end
// leaves what stood at the route file's name as it was.
enum class RouteFileEnd {
    NotOpened,      // the route file could not be opened: nothing sent
    Declined,       // No to the foreign-route question: nothing sent
    NoRoute,        // the instrument holds no route: nothing sent
    Unloaded,       // every record asked for
    Stopped,        // the stop request ended it
    NoUsb,          // a send failed (when it was the end of reading after the last record,
                    // the new route file is in place: see infoWritten)
    NoInstrument,   // a step got no good reply in three tries
    NotStored,      // the route file refused a row or could not be put in place: the run
                    // stopped there and the instrument was told nothing more
};

struct [[nodiscard]] RouteFileOutcome {
    RouteFileEnd end = RouteFileEnd::Declined;
    int stored = 0;        // rows stored in Data
    int vibration = 0;     // records of each kind that came back with data, stored or not
    int temperature = 0;
    int speed = 0;
    int spectra = 0;       // rows stored with their spectrum
    qint32 retries = 0;    // record requests that got a bad reply
    bool infoWritten = false;   // the InfoDB row was written and the file put in place
    QString report;        // empty when none was shown
    QString fileError;     // why the route file refused, in the engine's words
    QString notFlushed;    // why the folder of the file put in place did not reach the disk;
                           // empty when it did
};

RouteFileOutcome TransferRecords(RouteFileContext &context);

// Whether a spectrum payload looks measured: the 16-bit value at byte 10 at least 10, the
// single at byte 12 at least 10.0 and the single at byte 16 at least 0.0. False for a payload
// shorter than 20 bytes.
bool SpectrumLooksValid(QByteArrayView payload);

} // namespace RouteFileUnload
