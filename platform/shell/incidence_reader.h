#pragma once
// Reads, over the lookup connection, what the host's local cache keeps of
// INCIDENCIA: the entry incidences of a branch, i.e. those of the branch's
// company (FILIAL.CDEMPRESA) for the branch's state registration
// (FILIAL.CDINSCESTA), with the tax's name and the product level's tree code.
#include "host/db/sql_dialect.h"
#include "host/services/local_cache.h"

#include <QtSql/QSqlDatabase>

namespace shell {

// One branch (code as stored), or every branch for an empty code; each branch
// asked for comes back, with an empty list when it has no incidences (no
// company or registration, or none registered for them). Throws
// host::UserError naming the branch when it does not exist, and the lookup's
// UserError when the read fails.
host::IncidencesByBranch readEntryIncidences(QSqlDatabase db, host::SqlDialect dialect, const QString& branch);

}  // namespace shell
