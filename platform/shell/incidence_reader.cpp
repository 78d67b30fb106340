#include "platform/shell/incidence_reader.h"

#include "host/data/errors.h"
#include "host/lookup/lookup_query.h"

namespace shell {
namespace {

// Left joins from FILIAL, so a branch without incidences still gives one row
// (incidence columns null) and can be told from a branch that does not exist.
// COALESCE lets one text serve both one branch and every branch: PostgreSQL
// takes the parameter's type from the column.
const QString kSelectIncidences = QStringLiteral(
    "SELECT F.CDFILIAL, I.NRSEQINCID, I.CDEMPRESA, I.CDTIPOOPER, I.CDINSCESTA, I.CDIMPOSTO, T.NMIMPOSTO, "
    "I.CDPRODUTO, P.CDARVPROD, I.CDFISCAL, I.VRALIQINCID "
    "FROM FILIAL F "
    "LEFT JOIN INCIDENCIA I ON I.CDEMPRESA = F.CDEMPRESA AND I.CDINSCESTA = F.CDINSCESTA AND I.IDENTRSAIDIN = 'E' "
    "LEFT JOIN IMPOSTO T ON T.CDIMPOSTO = I.CDIMPOSTO "
    "LEFT JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO "
    "WHERE F.CDFILIAL = COALESCE(:P_CDFILIAL, F.CDFILIAL)");

}  // namespace

host::IncidencesByBranch readEntryIncidences(QSqlDatabase db, host::SqlDialect dialect, const QString& branch) {
    host::LookupQuery q(host::LocalCache::kIncidencia);
    q.setSql(kSelectIncidences);
    q.addField(host::FieldDef::integer(QStringLiteral("NRSEQINCID")));
    q.addField(host::FieldDef::floating(QStringLiteral("VRALIQINCID")));
    q.setParam(QStringLiteral("P_CDFILIAL"), branch.isEmpty() ? QVariant() : QVariant(branch));
    q.open(std::move(db), dialect);

    auto text = [&q](const char* column) { return q.field(QString::fromLatin1(column)).asString(); };
    host::IncidencesByBranch rows;
    for (q.first(); !q.eof(); q.next()) {
        std::vector<host::IncidenceRow>& list = rows[text("CDFILIAL")];
        if (q.field(QStringLiteral("NRSEQINCID")).isNull()) continue;  // the branch has none
        host::IncidenceRow r;
        r.sequence = q.field(QStringLiteral("NRSEQINCID")).asInteger();
        r.company = text("CDEMPRESA");
        r.operationType = text("CDTIPOOPER");
        r.stateRegistration = text("CDINSCESTA");
        r.tax = text("CDIMPOSTO");
        r.taxName = text("NMIMPOSTO");
        r.product = text("CDPRODUTO");
        r.productTree = text("CDARVPROD");
        r.fiscalCode = text("CDFISCAL");
        const host::Field& rate = q.field(QStringLiteral("VRALIQINCID"));
        if (!rate.isNull()) r.rate = rate.asFloat();
        list.push_back(std::move(r));
    }
    if (!branch.isEmpty() && rows.empty())
        throw host::UserError(
            QStringLiteral("Filial %1 não encontrada: a incidência de impostos não foi carregada.").arg(branch));
    return rows;
}

}  // namespace shell
