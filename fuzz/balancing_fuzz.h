// The check that the balancing files' fuzz target runs on each input.
#pragma once

#include <QByteArray>

// The input's first byte chooses what the rest is: even, the reply data of a balancing file
// (bit 1: 3-point, else one-plane), decoded and filled into the default template; odd, a
// report template that the values of a valid file are filled into. nullptr when it passed,
// otherwise what went wrong.
const char *checkBalancingOnce(const QByteArray &input);
