// The copy of a template machine onto a machine of a measurement database: the target keeps its
// id, plant, name and place among its siblings and takes everything else, its points replaced
// by the template's.
#pragma once

#include <QString>
#include <QVector>
#include <cstdint>

class Connection;

namespace modDatabase {

// A tree node the copy added: under `parentKey`, keyed "S"/"H"/"T"/"Z" + PointID or
// "D" + DirectionID, with the row's name and the tree image of its kind.
struct CopiedNode {
    QString parentKey;
    QString key;
    QString text;
    int image = 0;
};

// What the copy shows while it works, in place of a label, a progress bar and the tree.
class TemplateCopyView {
public:
    virtual ~TemplateCopyView() = default;
    // The copy begins: the label shows `caption`, the bar 0.
    virtual void copyStarted(const QString &caption) = 0;
    virtual void copyProgress(int percent) = 0;
    // The copy is stored: the machine node's children are now exactly `nodes`, in order.
    virtual void machineReplaced(const QString &machineKey, const QVector<CopiedNode> &nodes) = 0;
    // The copy ended, stored or not: the label and the bar go.
    virtual void copyEnded() = 0;
};

struct [[nodiscard]] FromTemplateResult {
    bool copied = false;   // the target holds the template's copy
    QString error;         // why not, or why the template copy could not be deleted afterwards
};

// Makes machine `targetId` of `db` a copy of template `templateId` of `templateFile`. The template
// is read whole and checked first; then, in one transaction on `db`, the target's points go (with
// everything below them), its machine columns other than MachineID, PlantID, Name and TreeOrder
// take the template's (the picture only when the template has one), its description is taken or
// added, the template's points and directions are added with ids from the engine, and the points'
// Z2ID references are re-linked to the new points. A failure anywhere leaves `db` as it was. With
// deleteTemplateCopy the template is removed from the file after the copy is stored.
FromTemplateResult CopyMachineFromTemplate(Connection &db, std::int32_t templateId,
                                           std::int32_t targetId, TemplateCopyView *view,
                                           bool deleteTemplateCopy, const QString &templateFile);

// The same from the program's template library, Template.tp7.
FromTemplateResult CopyMachineFromTemplate(Connection &db, std::int32_t templateId,
                                           std::int32_t targetId, TemplateCopyView *view,
                                           bool deleteTemplateCopy);

// The tree node of a point of kind `flagKey`: its key letter and image.
CopiedNode pointNode(const QVariant &flagKey, std::int32_t pointId, const QString &name,
                     std::int32_t machineId);

} // namespace modDatabase
