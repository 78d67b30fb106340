#pragma once
// A logged-in session for tests: fixed operator and branch, business dates set
// per branch by the test, a record of the screens opened and the cache
// refreshes asked for, and a local cache that those refreshes fill from rows
// the test sets (as the shell's fills it from the database).
//
// Defaults: operator "000000000001" ("Operador de Teste"), branch "0001"
// ("Filial Matriz") in multi-branch mode, server "http://127.0.0.1":8080,
// report dir "/tmp/af-reports/", product picture "!99.99.999;0;_", and a
// business date of 15/03/2024 (a Friday) for branch "0001".
#include "host/services/local_cache.h"
#include "host/services/session_state.h"

#include <QtCore/QMap>
#include <vector>

namespace host::test {

class TestSession : public SessionState {
public:
    struct LoadBplCall {
        QString screenCode;
        QVariantList params;
    };
    struct CacheCall {
        QStringList tables;
        QStringList keys;
        int mode = 0;
        QString branch;
    };

    static LoginInfo defaultLogin();
    static QDate defaultDataProc() { return QDate(2024, 3, 15); }

    explicit TestSession(LoginInfo login = defaultLogin());

    // The business date of a branch (code as stored, 4 characters); an invalid
    // date removes it, so DataProc then fails as for an unknown branch.
    void setDataProc(const QString& branch, const QDate& date);

    const std::vector<LoadBplCall>& loadBplCalls() const { return m_loadBplCalls; }
    const std::vector<CacheCall>& cacheCalls() const { return m_cacheCalls; }

    // The incidences a refresh reads for a branch (code as stored, 4
    // characters): what the database would hold. A branch never set reads as
    // one without incidences. The cache itself changes only on a refresh, so a
    // screen that reads without refreshing first fails.
    void setIncidences(const QString& branch, std::vector<IncidenceRow> rows);
    // While set, every refresh fails with this UserError and the cache stays
    // as it was; an empty message lets them succeed again.
    void failCacheReads(const QString& message) { m_cacheReadError = message; }

    LocalCache& cache() { return *m_cache; }
    std::shared_ptr<LocalCache> sharedCache() const { return m_cache; }

private:
    QMap<QString, QDate> m_dates;
    IncidencesByBranch m_incidences;
    QString m_cacheReadError;
    std::shared_ptr<LocalCache> m_cache = std::make_shared<LocalCache>();
    std::vector<LoadBplCall> m_loadBplCalls;
    std::vector<CacheCall> m_cacheCalls;
};

}  // namespace host::test
