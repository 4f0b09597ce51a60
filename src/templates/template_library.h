// The templates of one template file as the library window lists and edits them.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <cstdint>
#include <optional>

class Connection;

namespace Templates {

struct TemplateEntry {
    std::int32_t machineId = 0;
    QString name;
    QString note;   // the short description shown in the list
};

// Every template of the file, in the order of their ids; nullopt when the file cannot be read.
[[nodiscard]] std::optional<QVector<TemplateEntry>> ListTemplates(Connection &file);

// A template's row as the entry dialog edits it; nullopt when it is not in the file (or the
// read failed). The picture is nullopt when the template has none.
struct TemplateRow {
    QString name;
    QString note;
    std::optional<QByteArray> picture;
};
// nullopt when the row could not be read (`whyNot`, when given, gets the engine's reason: another
// program's lock, say) or is no longer in the file (`whyNot` empty).
[[nodiscard]] std::optional<TemplateRow> ReadTemplate(Connection &file, std::int32_t machineId,
                                                      QString *whyNot = nullptr);

// Stores what the entry dialog gave back: a picture replaces the stored one, a name or note
// that is blank after trimming keeps the stored one. False on a failed write (the reason in
// the file's lastError()); nothing is then stored.
[[nodiscard]] bool UpdateTemplate(Connection &file, std::int32_t machineId, const QString &name,
                    const QString &note, const std::optional<QByteArray> &picture);

// Removes a template with its description, points and directions, in one transaction. False on
// a failed statement, with the file as it was.
[[nodiscard]] bool RemoveTemplate(Connection &file, std::int32_t machineId);

} // namespace Templates
