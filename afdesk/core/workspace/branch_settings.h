#pragma once
// A setting of a destination branch as the areas read it.
#include <QtCore/QString>

namespace afdesk {

class WorkspaceSite;

// The branch parameters (positioned on the branch) when they carry the field,
// else the branch's row of the branch list, read without moving it (its row
// change has reactions of its own). Trimmed; empty when neither has it.
QString branchSetting(WorkspaceSite& w, const QString& branch, const QString& name);

}  // namespace afdesk
