// The hidden data-editing mode of the trend window: adding, rewriting and deleting the
// measurement under the cursor, and dragging a marker to a new value.
#include "trends/forms/frmTrend.h"

void frmTrend::Pellomar_Add() {}
void frmTrend::Pellomar_Save() {}
void frmTrend::Pellomar_Delete() {}

void frmTrend::markerDragBegin(QLabel *, const QPoint &) {}
void frmTrend::markerDragMove(QLabel *, const QPoint &) {}
void frmTrend::markerDragEnd(QLabel *) {}
