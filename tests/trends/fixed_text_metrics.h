// Text sizes for plot tests: every character the same width, every line the same height.
#pragma once

#include "trends/trend_plot_geometry.h"

class FixedTextMetrics : public TextMetrics {
public:
    FixedTextMetrics(double characterWidth, double lineHeight)
        : characterWidth_(characterWidth), lineHeight_(lineHeight) {}
    double width(const QString &text) const override { return characterWidth_ * text.size(); }
    double height(const QString &) const override { return lineHeight_; }

private:
    double characterWidth_;
    double lineHeight_;
};
