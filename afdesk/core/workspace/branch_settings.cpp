#include "afdesk/core/workspace/branch_settings.h"

#include "afdesk/core/workspace/workspace_site.h"

#include "host/data/dataset.h"

namespace afdesk {

QString branchSetting(WorkspaceSite& w, const QString& branch, const QString& name) {
    host::Dataset& params = w.branchParameters();
    if (params.active() && params.findField(name) && params.locate(QStringLiteral("CDFILIAL"), branch))
        return params.field(name).asString().trimmed();
    const host::Dataset& branches = w.branches();
    const host::Field* key = branches.active() ? branches.findField(QStringLiteral("CDFILIAL")) : nullptr;
    const host::Field* value = branches.active() ? branches.findField(name) : nullptr;
    if (!key || !value) return {};
    for (int row = 0; row < branches.recordCount(); ++row)
        if (key->formatValue(branches.valueAt(row, key->index()), false).trimmed() == branch)
            return value->formatValue(branches.valueAt(row, value->index()), false).trimmed();
    return {};
}

}  // namespace afdesk
