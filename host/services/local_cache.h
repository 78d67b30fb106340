#pragma once
// The host's local copy of the tables a screen reads over and over while it
// works for one branch; today only INCIDENCIA, which the tax generation of an
// AF item reads for every item. A screen asks for the refresh through
// `Session::AtualizaLocalCache` and then reads the copy here. The shell
// installs the cache at login and fills it from the database; tests install
// the test session's (host/testing/test_session.h).
//
//   host::session().AtualizaLocalCache({"INCIDENCIA"}, {}, 0, branch);
//   for (const host::IncidenceRow& row : host::localCache().incidences(branch)) ...
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace host {

// One entry incidence (`IDENTRSAIDIN` = 'E') of a tax, with the tax's name and
// the tree code of the product level it applies to.
struct IncidenceRow {
    qint64 sequence = 0;         // NRSEQINCID
    QString company;             // CDEMPRESA
    QString operationType;       // CDTIPOOPER
    QString stateRegistration;   // CDINSCESTA
    QString tax;                 // CDIMPOSTO
    QString taxName;             // IMPOSTO.NMIMPOSTO
    QString product;             // CDPRODUTO, a level of the product tree; empty: every product
    QString productTree;         // PRODUTO.CDARVPROD of that level; empty when product is
    QString fiscalCode;          // CDFISCAL; empty when not set
    std::optional<double> rate;  // VRALIQINCID

    friend bool operator==(const IncidenceRow&, const IncidenceRow&) = default;
};

// Rows read for a refresh, by branch code (4 characters).
using IncidencesByBranch = std::map<QString, std::vector<IncidenceRow>>;
// Reads the incidences of one branch (code already normalised), or of every
// existing branch when the code is empty; a branch without incidences comes
// with an empty list. Throws UserError when the read fails or the branch does
// not exist.
using IncidenceReader = std::function<IncidencesByBranch(const QString& branch)>;

class LocalCache {
public:
    static inline const QString kIncidencia = QStringLiteral("INCIDENCIA");

    // The tables the cache keeps.
    static QStringList tables();

    // `Session::AtualizaLocalCache`. Every argument is checked before anything
    // is read (DataError for an empty list, a table the cache does not keep, a
    // mode other than 0 and 1, an oversized branch code). A branch's rows are
    // always reloaded whole, so both modes and any `keys` leave the copy as
    // current as the database; an empty branch reloads every branch and drops
    // those that no longer exist. A read that throws leaves the copy as it was.
    void refresh(const QStringList& tables, const QStringList& keys, int mode, const QString& branch,
                 const IncidenceReader& readIncidences);

    // True once the branch's rows of `table` were loaded. DataError for a table
    // the cache does not keep.
    bool refreshed(const QString& table, const QString& branch) const;
    // The branches whose rows of `table` were loaded, by code.
    QStringList refreshedBranches(const QString& table) const;

    // A copy of the branch's incidences, ordered by tax, tree code and sequence.
    // DataError when the branch was never refreshed: an empty answer would
    // silently mean "no tax" for every item.
    std::vector<IncidenceRow> incidences(const QString& branch) const;

    void clear() { m_incidences.clear(); }

private:
    IncidencesByBranch m_incidences;
};

// The cache in use. Throws DataError when none is installed.
LocalCache& localCache();
void setLocalCache(std::shared_ptr<LocalCache> cache);

}  // namespace host
