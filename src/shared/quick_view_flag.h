// The IsQuickView member of the windows that a quick view can embed (trend and manual-entry
// trend windows): while it is set the window belongs to the quick view and refuses to close.
#pragma once

class QuickViewFlag {
public:
    virtual ~QuickViewFlag() = default;

    virtual bool IsQuickView() const = 0;
    virtual void setIsQuickView(bool embedded) = 0;
};
