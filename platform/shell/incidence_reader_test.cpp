// The host's local copy of INCIDENCIA: which rows belong to a branch (on both
// engines), and the session's refresh over the lookup connection: one branch at
// a time, following the database, refusing what it does not keep, and keeping
// the previous copy when the read fails.
#include "platform/shell/incidence_reader.h"
#include "platform/shell/shell_session.h"
#include "platform/shell/testing/shell_fixture.h"

#include "host/data/errors.h"
#include "host/services/local_cache.h"
#include "host/services/session.h"
#include "host/testing/qt_printers.h"
#include "platform/db/sql_exec.h"
#include "platform/db/testing/fixture_rows.h"
#include "platform/db/testing/test_database.h"

#include <algorithm>

namespace shell {
namespace {

const QString kIncid = host::LocalCache::kIncidencia;

// Beside the minimal world's one incidence (company 01, operation 01,
// registration 222, ICMS on the tree level "01"): rows of the store 0002 that
// must come, and rows that look like its own but must not.
void addIncidences(const QSqlDatabase& db) {
    using afdb::testing::insertRow;
    const afdb::testing::MinimalWorld w;
    insertRow(db, "EMPRESA", {{"CDEMPRESA", "02"}, {"NMEMPRESA", "Outra Empresa"}});
    insertRow(db, "IMPOSTO", {{"CDIMPOSTO", "02"}, {"NMIMPOSTO", "IPI"}});
    insertRow(db, "TIPOOPER", {{"CDTIPOOPER", "02"}, {"NMTIPOOPER", "Uso e consumo"}});
    const auto incidence = [&](const char* company, const char* operation, const char* registration, const char* tax,
                               const QVariant& product, const char* direction, const QVariant& fiscal,
                               const QVariant& rate) {
        insertRow(db, "INCIDENCIA", {{"CDEMPRESA", company}, {"CDTIPOOPER", operation}, {"CDINSCESTA", registration},
                                     {"CDIMPOSTO", tax}, {"CDPRODUTO", product}, {"IDENTRSAIDIN", direction},
                                     {"CDFISCAL", fiscal}, {"VRALIQINCID", rate}});
    };
    const QVariant none;
    incidence("01", "01", "222", "02", none, "E", none, 5.0);               // 0002, every product
    incidence("01", "02", "222", "01", w.product, "E", none, 12.0);         // 0002, another operation type
    incidence("01", "01", "222", "01", w.productLevel, "S", "5102", 18.0);  // an exit
    incidence("02", "01", "222", "01", none, "E", "1102", 18.0);            // another company's
    incidence("01", "01", "111", "01", none, "E", "1102", 18.0);            // the central's
}

// "tax name company/operation/registration product:tree fiscal rate"; '*' for
// every product, '-' for an empty value.
QString describe(const host::IncidenceRow& r) {
    const QString product = r.product.isEmpty() && r.productTree.isEmpty() ? QStringLiteral("*")
                                                                           : r.product + u':' + r.productTree;
    return QStringLiteral("%1 %2 %3/%4/%5 %6 %7 %8")
        .arg(r.tax, r.taxName, r.company, r.operationType, r.stateRegistration, product,
             r.fiscalCode.isEmpty() ? QStringLiteral("-") : r.fiscalCode,
             r.rate ? QString::number(*r.rate) : QStringLiteral("-"));
}

QStringList described(const std::vector<host::IncidenceRow>& rows) {
    QStringList out;
    for (const host::IncidenceRow& r : rows) {
        EXPECT_GT(r.sequence, 0) << describe(r).toStdString();
        out << describe(r);
    }
    return out;
}

const QStringList kStoreRows = {
    QStringLiteral("01 ICMS 01/01/222 0000000002:01 1102 -"),
    QStringLiteral("01 ICMS 01/02/222 0000000001:0102003 - 12"),
    QStringLiteral("02 IPI 01/01/222 * - 5"),
};
const QStringList kCentralRows = {QStringLiteral("01 ICMS 01/01/111 * 1102 18")};

class IncidenceReadTest : public afdb::testing::MigratedEngineTest {
protected:
    void SetUp() override {
        MigratedEngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        afdb::testing::seedMinimalWorld(connection());
        afdb::testing::insertRow(connection(), "FILIAL", {{"CDFILIAL", "0003"}, {"NMFILIAL", "Loja Nova"}});
        addIncidences(connection());
    }
    host::IncidencesByBranch read(const QString& branch) {
        return readEntryIncidences(connection(), database().dialect(), branch);
    }
    static QStringList sorted(QStringList list) {
        list.sort();
        return list;
    }
};

TEST_P(IncidenceReadTest, EachBranchGetsItsCompanysEntryIncidencesForItsRegistration) {
    struct Case {
        QString branch;
        QStringList rows;
    };
    const Case cases[] = {
        {QStringLiteral("0002"), kStoreRows},
        {QStringLiteral("0001"), kCentralRows},
        {QStringLiteral("0003"), {}},  // no company, no registration
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.branch.toStdString());
        const host::IncidencesByBranch rows = read(c.branch);
        ASSERT_EQ(rows.size(), 1u);
        ASSERT_EQ(rows.begin()->first, c.branch);
        EXPECT_EQ(sorted(described(rows.begin()->second)), sorted(c.rows));
    }

    const host::IncidencesByBranch all = read(QString());
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(sorted(described(all.at(QStringLiteral("0001")))), sorted(kCentralRows));
    EXPECT_EQ(sorted(described(all.at(QStringLiteral("0002")))), sorted(kStoreRows));
    EXPECT_TRUE(all.at(QStringLiteral("0003")).empty());
}

TEST_P(IncidenceReadTest, ABranchThatDoesNotExistIsNamed) {
    try {
        read(QStringLiteral("0042"));
        FAIL() << "read a branch that does not exist";
    } catch (const host::UserError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Filial 0042 não encontrada: a incidência de impostos não foi carregada."));
    }
}

AFDB_INSTANTIATE_ON_ENGINES(IncidenceReadTest);

// The session's refresh, as the AF workspace asks for it.
class ShellCacheTest : public testing::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        writer = std::make_unique<afdb::Database>(afdb::Config::sqlite(databasePath()));
        addIncidences(writer->connection());
        session = std::make_unique<ShellSession>(logIn(QStringLiteral("0001")), reportDir());
        session->install();
    }
    void TearDown() override {
        session.reset();
        writer.reset();
        ShellTest::TearDown();
    }
    void refresh(const QString& branch, int mode = 0, const QStringList& tables = {kIncid}) {
        host::session().AtualizaLocalCache(tables, {}, mode, branch);
    }
    QStringList cached(const QString& branch) { return described(host::localCache().incidences(branch)); }
    void exec(const char* sql) { afdb::exec(writer->connection(), QString::fromUtf8(sql)); }

    std::unique_ptr<afdb::Database> writer;
    std::unique_ptr<ShellSession> session;
};

TEST_F(ShellCacheTest, ARefreshFillsExactlyTheBranchsRowsAndASecondBranchAddsItsOwn) {
    EXPECT_FALSE(host::localCache().refreshed(kIncid, QStringLiteral("0002")));
    EXPECT_THROW(host::localCache().incidences(QStringLiteral("0002")), host::DataError);

    refresh(QStringLiteral("0002"));
    // By tax, then tree code (every product first).
    EXPECT_EQ(cached(QStringLiteral("0002")), kStoreRows);
    EXPECT_EQ(host::localCache().refreshedBranches(kIncid), QStringList{QStringLiteral("0002")});

    refresh(QStringLiteral("1"));  // the code convention applies
    EXPECT_EQ(cached(QStringLiteral("0001")), kCentralRows);
    EXPECT_EQ(cached(QStringLiteral("0002")), kStoreRows);
    EXPECT_EQ(&host::localCache(), &session->cache());
}

TEST_F(ShellCacheTest, ARefreshFollowsTheDatabaseOnlyForItsBranch) {
    refresh(QStringLiteral("0001"));
    refresh(QStringLiteral("0002"));
    exec("UPDATE INCIDENCIA SET VRALIQINCID = 19 WHERE CDINSCESTA = '111'");
    exec("INSERT INTO INCIDENCIA (CDEMPRESA, CDTIPOOPER, CDINSCESTA, CDIMPOSTO, CDPRODUTO, IDENTRSAIDIN) "
         "VALUES ('01', '01', '111', '02', '0000000002', 'E')");
    exec("DELETE FROM INCIDENCIA WHERE CDINSCESTA = '222' AND CDIMPOSTO = '02'");

    refresh(QStringLiteral("0001"));
    EXPECT_EQ(cached(QStringLiteral("0001")),
              (QStringList{QStringLiteral("01 ICMS 01/01/111 * 1102 19"),
                           QStringLiteral("02 IPI 01/01/111 0000000002:01 - -")}));
    EXPECT_EQ(cached(QStringLiteral("0002")), kStoreRows);  // not refreshed: as it was

    refresh(QStringLiteral("0002"), 1);
    EXPECT_EQ(cached(QStringLiteral("0002")), kStoreRows.mid(0, 2));

    exec("UPDATE FILIAL SET CDINSCESTA = '111' WHERE CDFILIAL = '0002'");  // the store moves registration
    refresh(QStringLiteral("0002"));
    EXPECT_EQ(cached(QStringLiteral("0002")), cached(QStringLiteral("0001")));
}

TEST_F(ShellCacheTest, EveryBranchAtOnce) {
    refresh(QString());
    EXPECT_EQ(host::localCache().refreshedBranches(kIncid),
              (QStringList{QStringLiteral("0001"), QStringLiteral("0002"), QStringLiteral("0003")}));
    EXPECT_EQ(cached(QStringLiteral("0002")), kStoreRows);
    EXPECT_EQ(cached(QStringLiteral("0001")), kCentralRows);
    EXPECT_TRUE(cached(QStringLiteral("0003")).isEmpty());
}

TEST_F(ShellCacheTest, WhatItCannotRefreshIsAClearErrorAndChangesNothing) {
    refresh(QStringLiteral("0002"));
    exec("DELETE FROM INCIDENCIA WHERE CDINSCESTA = '222'");
    try {
        refresh(QStringLiteral("0002"), 0, {QStringLiteral("PRODUTO")});
        FAIL() << "refreshed a table the cache does not keep";
    } catch (const host::DataError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Cache local: a tabela \"PRODUTO\" não é mantida no cache local."));
    }
    try {
        refresh(QStringLiteral("0042"));
        FAIL() << "refreshed a branch that does not exist";
    } catch (const host::UserError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Filial 0042 não encontrada: a incidência de impostos não foi carregada."));
    }
    EXPECT_EQ(host::localCache().refreshedBranches(kIncid), QStringList{QStringLiteral("0002")});
    EXPECT_EQ(cached(QStringLiteral("0002")), kStoreRows);
}

TEST_F(ShellCacheTest, AFailedReadKeepsThePreviousCopyAndSaysWhy) {
    refresh(QStringLiteral("0002"));
    exec("DROP TABLE INCIDENCIA");
    for (const QString& branch : {QStringLiteral("0002"), QString()}) {
        SCOPED_TRACE(branch.toStdString());
        try {
            refresh(branch, 1);
            FAIL() << "the read did not fail";
        } catch (const host::DataError& e) {
            FAIL() << "a failed read is the database's, not a misuse: " << e.message().toStdString();
        } catch (const host::UserError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Erro ao consultar INCIDENCIA: ")))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("no such table"))) << e.message().toStdString();
        }
    }
    EXPECT_EQ(host::localCache().refreshedBranches(kIncid), QStringList{QStringLiteral("0002")});
    EXPECT_EQ(cached(QStringLiteral("0002")), kStoreRows);
}

}  // namespace
}  // namespace shell
