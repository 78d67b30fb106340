#include "host/services/local_cache.h"

#include "host/data/errors.h"
#include "host/services/consiste.h"

#include <algorithm>
#include <tuple>

namespace host {
namespace {

constexpr int kBranchWidth = 4;

std::shared_ptr<LocalCache>& installed() {
    static std::shared_ptr<LocalCache> current;
    return current;
}

// The table's name as the cache keys it; DataError for one it does not keep.
QString keptTable(const QString& table) {
    const QString name = table.trimmed().toUpper();
    if (!LocalCache::tables().contains(name))
        throw DataError(QStringLiteral("Cache local: a tabela \"%1\" não é mantida no cache local.").arg(table));
    return name;
}

// Empty stays empty (every branch).
QString branchCode(const QString& branch) {
    const QString code = Ajusta(branch, kBranchWidth);
    if (code.size() > kBranchWidth)
        throw DataError(QStringLiteral("Cache local: o código de filial \"%1\" tem mais de %2 caracteres.")
                            .arg(branch)
                            .arg(kBranchWidth));
    return code;
}

void sortRows(std::vector<IncidenceRow>& rows) {
    std::sort(rows.begin(), rows.end(), [](const IncidenceRow& a, const IncidenceRow& b) {
        return std::tie(a.tax, a.productTree, a.sequence) < std::tie(b.tax, b.productTree, b.sequence);
    });
}

}  // namespace

QStringList LocalCache::tables() { return {kIncidencia}; }

void LocalCache::refresh(const QStringList& tables, const QStringList& /*keys*/, int mode, const QString& branch,
                         const IncidenceReader& readIncidences) {
    if (tables.isEmpty()) throw DataError(QStringLiteral("Cache local: nenhuma tabela informada para atualizar."));
    for (const QString& table : tables) keptTable(table);
    if (mode != 0 && mode != 1)
        throw DataError(QStringLiteral("Cache local: modo de atualização %1 inválido (0 ou 1).").arg(mode));
    const QString code = branchCode(branch);
    if (!readIncidences) throw DataError(QStringLiteral("Cache local: nenhuma leitura de INCIDENCIA configurada."));

    // INCIDENCIA is the only table kept, so the list names it (perhaps more than once).
    IncidencesByBranch read = readIncidences(code);
    for (auto& [readBranch, rows] : read) sortRows(rows);
    if (code.isEmpty()) {
        m_incidences = std::move(read);
        return;
    }
    auto found = read.find(code);
    m_incidences[code] = found == read.end() ? std::vector<IncidenceRow>{} : std::move(found->second);
}

bool LocalCache::refreshed(const QString& table, const QString& branch) const {
    keptTable(table);
    return m_incidences.contains(branchCode(branch));
}

QStringList LocalCache::refreshedBranches(const QString& table) const {
    keptTable(table);
    QStringList codes;
    for (const auto& [code, rows] : m_incidences) codes << code;
    return codes;
}

std::vector<IncidenceRow> LocalCache::incidences(const QString& branch) const {
    const QString code = branchCode(branch);
    const auto found = m_incidences.find(code);
    if (found == m_incidences.end())
        throw DataError(QStringLiteral("Cache local: a tabela INCIDENCIA da filial %1 não foi carregada; "
                                       "atualize o cache antes de lê-la.")
                            .arg(code.isEmpty() ? QStringLiteral("(não informada)") : code));
    return found->second;
}

LocalCache& localCache() {
    LocalCache* current = installed().get();
    if (!current) throw DataError(QStringLiteral("Nenhum cache local instalado: faça o login antes de abrir uma tela."));
    return *current;
}

void setLocalCache(std::shared_ptr<LocalCache> cache) { installed() = std::move(cache); }

}  // namespace host
