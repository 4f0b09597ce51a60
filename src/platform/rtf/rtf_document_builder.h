// Lays the reader's document model into a QTextDocument: blocks, lists, tables and pictures.
#pragma once

#include "platform/rtf/rtf_model.h"

class QTextDocument;

namespace RtfDocumentBuilder {

// Replaces the content of `document` with the model.
void build(const RtfModel::Document &model, QTextDocument &document);

} // namespace RtfDocumentBuilder
