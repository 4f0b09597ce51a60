// The members of the manual-entry trend window (of a manual-entry, temperature or speed point)
// that the trend views drive when they embed one: the point shown, its reading and drawing, the
// cursor date and what the window does when it becomes the active child window.
#pragma once

#include <cstdint>

class PointTrendTarget {
public:
    virtual ~PointTrendTarget() = default;

    // The point whose values the next RefreshDraw reads.
    virtual void setPointID(std::int32_t pointId) = 0;
    // Reads the point's values and limits and draws the trend.
    virtual void RefreshDraw() = 0;
    // Read: the date under the cursor, 2099-01-01 while none was placed. Write: puts the cursor
    // on the value nearest to the date.
    virtual double CursorDate() = 0;
    virtual void setCursorDate(double date) = 0;
    // The window became the active child window: the notes follow its machine.
    virtual void Form_Activate() = 0;
};
