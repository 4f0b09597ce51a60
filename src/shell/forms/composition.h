// The one place that composes what the windows of one subsystem add to the windows of another.
#pragma once

#include "hierarchy/forms/database_edit_contributions.h"
#include "reports/transfer_report.h"

#include <memory>
#include <span>

// Every contribution of the program, made once when the main window is made and owned by it.
struct ProgramContributions {
    DatabaseEditContributions databaseEdit;
    // How the transfer report reads temperature and speed points.
    std::unique_ptr<modPrint::PointTransferReader> transferPoints;
};

// One subsystem's registration into the database editor.
using DatabaseEditPart = void (*)(DatabaseEditContributions &contributions);
// Every subsystem's registration into the database editor. Each registers keys of its own, so
// the order of the registrations changes nothing.
std::span<const DatabaseEditPart> DatabaseEditParts();

// Registers each subsystem's contributions. Each key is registered once: a second registration
// throws DatabaseEdit::ContributionRefused.
void ComposeContributions(ProgramContributions &contributions);
