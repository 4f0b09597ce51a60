// The hourglass pointer of a long operation: shown for the life of the object, and only when the
// program has a graphical application (tools and tests without one go on unchanged).
#pragma once

class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;

private:
    bool shown = false;
};
