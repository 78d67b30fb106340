#include "afdesk/items/item_queries.h"

namespace afdesk {

namespace {

using host::FieldDef;
using host::SqlDialect;

const QString kProductColumns =
    QStringLiteral("SELECT CDPRODUTO, NMPRODUTO, SGUNIDADE, CDPRODESTO, CDARVPROD, VRFATOCONV FROM PRODUTO ");

// The same text for the engines we run; the default keeps the PARAM table of the older ones.
void setTexts(host::LookupQuery& q, const QString& defaultText, const QString& standard) {
    q.setSql(defaultText);
    q.setSql(SqlDialect::Oracle, standard);
    q.setSql(SqlDialect::InterBase, standard);
    q.setSql(SqlDialect::SQLite, standard);
    q.setSql(SqlDialect::PostgreSQL, standard);
}

}  // namespace

ItemQueries::ItemQueries() {
    qryFornec.setSql(QStringLiteral("SELECT IDGERAFDTENT FROM FORNECEDOR WHERE CDFORNECED = :P_CDFORNECED "));
    qryFornec.addField(FieldDef::string(QStringLiteral("IDGERAFDTENT"), 1));

    qryFornecedor.setSql(QStringLiteral(
        "SELECT VRPEDESCFORN, IDTPDESCFORN FROM FORNECEDOR WHERE NRINSJURFORN = :P_NRINSJURFORN AND IDTPIJURFORN = "
        ":P_IDTPIJURFORN"));
    qryFornecedor.addField(FieldDef::floating(QStringLiteral("VRPEDESCFORN")));
    qryFornecedor.addField(FieldDef::string(QStringLiteral("IDTPDESCFORN"), 1));

    for (host::LookupQuery* q : {&qryProduto}) {
        q->addField(FieldDef::string(QStringLiteral("CDPRODUTO"), 10));
        q->addField(FieldDef::string(QStringLiteral("NMPRODUTO"), 50));
        q->addField(FieldDef::string(QStringLiteral("SGUNIDADE"), 10));
        q->addField(FieldDef::string(QStringLiteral("CDPRODESTO"), 10));
        q->addField(FieldDef::string(QStringLiteral("CDARVPROD"), 20));
        q->addField(FieldDef::floating(QStringLiteral("VRFATOCONV")));
    }
    chooseProductQuery(false);

    qryFilialOL.setSql(QStringLiteral("SELECT IDFUNCAOFILI FROM FILIAL WHERE CDFILIAL = :P_CDFILDEST"));
    qryFilialOL.addField(FieldDef::string(QStringLiteral("IDFUNCAOFILI"), 1));

    setTexts(qryProdComp,
             QStringLiteral("SELECT COUNT(*) as CONTA FROM PRODCOMP, PRODUTO, PARAM(:P_CDPRODUTO) P_CDPRODUTO WHERE "
                            "(PRODUTO.CDPRODUTO = PRODCOMP.CDPRODUTO) AND (CDOPERADOR = :P_CDOPERADOR) AND "
                            "(P_CDPRODUTO.PARAM LIKE PRODUTO.CDARVPROD || '%')"),
             QStringLiteral("SELECT COUNT(*) as CONTA FROM PRODCOMP, PRODUTO WHERE (PRODUTO.CDPRODUTO = "
                            "PRODCOMP.CDPRODUTO) AND (CDOPERADOR = :P_CDOPERADOR) AND (:P_CDPRODUTO LIKE "
                            "PRODUTO.CDARVPROD || '%')"));
    qryProdComp.setSql(SqlDialect::SqlServer,
                       QStringLiteral("SELECT COUNT(*) as CONTA FROM PRODCOMP, PRODUTO WHERE (PRODUTO.CDPRODUTO = "
                                      "PRODCOMP.CDPRODUTO) AND (CDOPERADOR = :P_CDOPERADOR) AND (:P_CDPRODUTO LIKE "
                                      "PRODUTO.CDARVPROD + '%')"));
    qryProdComp.addField(FieldDef::floating(QStringLiteral("CONTA")));

    const QString notBought = QStringLiteral(
        "SELECT CAST(COUNT(*) AS NUMERIC) AS CONTA FROM PRODNCMP, PRODUTO WHERE PRODNCMP.CDPRODUTO = PRODUTO.CDPRODUTO "
        "AND PRODNCMP.CDFILIAL = :P_CDFILDEST AND :P_CDPRODUTO LIKE PRODUTO.CDARVPROD||'%' AND PRODUTO.CDARVPROD > "
        "(SELECT %1(MAX(PR.CDARVPROD), '0') FROM PRODCMPFILI, PRODUTO PR WHERE PRODCMPFILI.CDPRODUTO = PR.CDPRODUTO AND "
        ":P_CDPRODUTO LIKE PR.CDARVPROD||'%' AND PRODCMPFILI.CDFILIAL = :P_CDFILDEST)");
    qryProdNCmp.setSql(notBought.arg(QStringLiteral("NVLSTR")));
    qryProdNCmp.setSql(SqlDialect::Oracle, notBought.arg(QStringLiteral("NVL")));
    qryProdNCmp.setSql(SqlDialect::SqlServer,
                       QString(notBought).replace(QStringLiteral("||"), QStringLiteral("+")).arg(QStringLiteral("ISNULL")));
    qryProdNCmp.setSql(SqlDialect::SQLite, notBought.arg(QStringLiteral("COALESCE")));
    qryProdNCmp.setSql(SqlDialect::PostgreSQL, notBought.arg(QStringLiteral("COALESCE")));
    qryProdNCmp.addField(FieldDef::floating(QStringLiteral("CONTA")));

    qryProdEst.setSql(QStringLiteral("SELECT CDPRODESTO FROM PRODUTO WHERE (CDPRODUTO = :P_CDPRODUTO) AND CDPRODESTO IS "
                                     "NOT NULL AND CDPRODESTO = CDPRODUTO"));

    qryVerMarca.setSql(QStringLiteral("SELECT COUNT(*) AS CTMARCA FROM MARCA WHERE CDMARCA = :P_CDMARCA"));
    qryVerMarca.addField(FieldDef::floating(QStringLiteral("CTMARCA")));
    qryMarca.setSql(QStringLiteral("SELECT CDMARCA, NMMARCA FROM MARCA WHERE CDMARCA = :P_CDMARCA"));
    for (host::LookupQuery* q : {&qryMarca, &qryPesqMarcTodas}) {
        q->addField(FieldDef::string(QStringLiteral("CDMARCA"), 5, QStringLiteral("Código")));
        q->addField(FieldDef::string(QStringLiteral("NMMARCA"), 20, QStringLiteral("Nome")));
    }
    qryPesqMarcTodas.setSql(
        QStringLiteral("SELECT MARCA.CDMARCA, MARCA.NMMARCA FROM MARCA /**/ ORDER BY MARCA.CDMARCA"));
}

void ItemQueries::chooseProductQuery(bool activeInBranch) {
    qryProduto.close();
    qryProduto.clearParams();
    if (activeInBranch)
        qryProduto.setSql(kProductColumns +
                          QStringLiteral("WHERE (CDARVPROD = :P_CDPRODUTO) AND (NOT EXISTS (SELECT CDPRODUTO FROM "
                                         "PRODFILI WHERE (CDFILIAL = :P_CDFILIAL ) AND (IDPRODATIV = 'I' ) AND "
                                         "(CDPRODUTO = PRODUTO.CDPRODUTO)))"));
    else
        qryProduto.setSql(kProductColumns + QStringLiteral("WHERE (CDARVPROD = :P_CDPRODUTO)"));
}

}  // namespace afdesk
