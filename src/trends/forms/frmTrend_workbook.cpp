// The trend window's export of its values and pictures to a spreadsheet file.
#include "trends/forms/frmTrend.h"

void frmTrend::Send2Excel() {}
