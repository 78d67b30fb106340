#include "host/services/local_cache.h"

#include "host/data/errors.h"
#include "host/testing/qt_printers.h"

#include <gtest/gtest.h>

using namespace host;

namespace {

IncidenceRow incidence(qint64 sequence, const char* tax, const char* tree = "", double rate = 18) {
    IncidenceRow r;
    r.sequence = sequence;
    r.company = QStringLiteral("01");
    r.operationType = QStringLiteral("01");
    r.stateRegistration = QStringLiteral("222");
    r.tax = QString::fromLatin1(tax);
    r.taxName = r.tax == QLatin1String("01") ? QStringLiteral("ICMS") : QStringLiteral("IPI");
    r.productTree = QString::fromLatin1(tree);
    r.product = r.productTree.isEmpty() ? QString() : QStringLiteral("P") + r.productTree;
    r.fiscalCode = QStringLiteral("1102");
    r.rate = rate;
    return r;
}

// A database of incidences by branch, read the way the shell reads it: one
// branch alone, or every branch for an empty code.
class LocalCacheTest : public ::testing::Test {
protected:
    IncidencesByBranch database;
    QStringList reads;  // the branch codes the reader was asked for
    LocalCache cache;

    IncidenceReader reader() {
        return [this](const QString& branch) {
            reads << branch;
            // Every branch even when one is asked for, as a careless reader might:
            // the cache keeps the one asked for.
            return database;
        };
    }
    void refresh(const QString& branch, int mode = 0) {
        cache.refresh({LocalCache::kIncidencia}, {}, mode, branch, reader());
    }
};

TEST_F(LocalCacheTest, RefreshKeepsExactlyTheBranchAskedFor) {
    database[QStringLiteral("0002")] = {incidence(7, "02", "0102"), incidence(3, "01"), incidence(5, "02", "01")};
    database[QStringLiteral("0001")] = {incidence(9, "01")};
    EXPECT_FALSE(cache.refreshed(LocalCache::kIncidencia, QStringLiteral("0002")));

    refresh(QStringLiteral("2"));  // the code convention applies
    EXPECT_EQ(reads, QStringList{QStringLiteral("0002")});
    EXPECT_TRUE(cache.refreshed(LocalCache::kIncidencia, QStringLiteral("0002")));
    EXPECT_FALSE(cache.refreshed(LocalCache::kIncidencia, QStringLiteral("0001")));
    EXPECT_EQ(cache.refreshedBranches(LocalCache::kIncidencia), QStringList{QStringLiteral("0002")});
    // By tax, then tree code (every product first), then sequence.
    EXPECT_EQ(cache.incidences(QStringLiteral("0002")),
              (std::vector<IncidenceRow>{incidence(3, "01"), incidence(5, "02", "01"), incidence(7, "02", "0102")}));
    EXPECT_THROW(cache.incidences(QStringLiteral("0001")), DataError);
}

TEST_F(LocalCacheTest, EachBranchAddsItsOwnAndARefreshReplacesOnlyItsOwn) {
    database[QStringLiteral("0001")] = {incidence(1, "01", "", 17)};
    database[QStringLiteral("0002")] = {incidence(2, "01", "", 18)};
    refresh(QStringLiteral("0001"));
    refresh(QStringLiteral("0002"));
    EXPECT_EQ(cache.refreshedBranches(LocalCache::kIncidencia),
              (QStringList{QStringLiteral("0001"), QStringLiteral("0002")}));

    database[QStringLiteral("0001")] = {incidence(1, "01", "", 19), incidence(4, "02", "03")};
    database[QStringLiteral("0002")].clear();
    refresh(QStringLiteral("0001"), 1);
    EXPECT_EQ(cache.incidences(QStringLiteral("0001")),
              (std::vector<IncidenceRow>{incidence(1, "01", "", 19), incidence(4, "02", "03")}));
    EXPECT_EQ(cache.incidences(QStringLiteral("0002")), std::vector<IncidenceRow>{incidence(2, "01", "", 18)});

    refresh(QStringLiteral("0002"));
    EXPECT_TRUE(cache.incidences(QStringLiteral("0002")).empty());
    EXPECT_TRUE(cache.refreshed(LocalCache::kIncidencia, QStringLiteral("0002")));  // refreshed, with no rows
}

TEST_F(LocalCacheTest, ABranchTheReadDidNotReturnIsRefreshedEmpty) {
    database[QStringLiteral("0001")] = {incidence(1, "01")};
    refresh(QStringLiteral("0003"));
    EXPECT_TRUE(cache.refreshed(LocalCache::kIncidencia, QStringLiteral("0003")));
    EXPECT_TRUE(cache.incidences(QStringLiteral("0003")).empty());
    EXPECT_FALSE(cache.refreshed(LocalCache::kIncidencia, QStringLiteral("0001")));
}

TEST_F(LocalCacheTest, EmptyBranchReloadsEveryBranchAndDropsTheGoneOnes) {
    database[QStringLiteral("0001")] = {incidence(1, "01")};
    database[QStringLiteral("0009")] = {incidence(2, "01")};
    refresh(QStringLiteral("0009"));
    database.erase(QStringLiteral("0009"));
    database[QStringLiteral("0002")] = {incidence(3, "02", "01"), incidence(4, "01")};

    refresh(QString());
    EXPECT_EQ(reads.last(), QString());
    EXPECT_EQ(cache.refreshedBranches(LocalCache::kIncidencia),
              (QStringList{QStringLiteral("0001"), QStringLiteral("0002")}));
    EXPECT_EQ(cache.incidences(QStringLiteral("0002")),
              (std::vector<IncidenceRow>{incidence(4, "01"), incidence(3, "02", "01")}));
    EXPECT_THROW(cache.incidences(QStringLiteral("0009")), DataError);
}

TEST_F(LocalCacheTest, BadArgumentsAreRefusedBeforeAnythingIsRead) {
    database[QStringLiteral("0002")] = {incidence(1, "01")};
    refresh(QStringLiteral("0002"));
    database[QStringLiteral("0002")] = {incidence(1, "01"), incidence(2, "02", "01")};
    reads.clear();

    struct Case {
        const char* what;
        QStringList tables;
        int mode;
        QString branch;
        QString message;
    };
    const QString incid = LocalCache::kIncidencia;
    const Case cases[] = {
        {"no table", {}, 0, QStringLiteral("0002"), QStringLiteral("Cache local: nenhuma tabela informada para atualizar.")},
        {"unknown table", {QStringLiteral("PRODUTO")}, 0, QStringLiteral("0002"),
         QStringLiteral("Cache local: a tabela \"PRODUTO\" não é mantida no cache local.")},
        {"one unknown among known", {incid, QStringLiteral("IMPOSTO")}, 0, QStringLiteral("0002"),
         QStringLiteral("Cache local: a tabela \"IMPOSTO\" não é mantida no cache local.")},
        {"mode 2", {incid}, 2, QStringLiteral("0002"), QStringLiteral("Cache local: modo de atualização 2 inválido (0 ou 1).")},
        {"mode -1", {incid}, -1, QStringLiteral("0002"),
         QStringLiteral("Cache local: modo de atualização -1 inválido (0 ou 1).")},
        {"oversized branch", {incid}, 0, QStringLiteral("LOJA5"),
         QStringLiteral("Cache local: o código de filial \"LOJA5\" tem mais de 4 caracteres.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            cache.refresh(c.tables, {}, c.mode, c.branch, reader());
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    EXPECT_TRUE(reads.isEmpty());
    EXPECT_EQ(cache.incidences(QStringLiteral("0002")), std::vector<IncidenceRow>{incidence(1, "01")});
}

TEST_F(LocalCacheTest, TableNamesAreReadAsTheScreensWriteThem) {
    database[QStringLiteral("0002")] = {incidence(1, "01")};
    cache.refresh({QStringLiteral(" incidencia ")}, {QStringLiteral("1")}, 0, QStringLiteral("0002"), reader());
    EXPECT_TRUE(cache.refreshed(QStringLiteral("Incidencia"), QStringLiteral("0002")));
    EXPECT_THROW(cache.refreshed(QStringLiteral("PRODUTO"), QStringLiteral("0002")), DataError);
    EXPECT_THROW(cache.refreshedBranches(QStringLiteral("PRODUTO")), DataError);
}

TEST_F(LocalCacheTest, AFailedReadLeavesTheCopyAsItWas) {
    database[QStringLiteral("0002")] = {incidence(1, "01")};
    refresh(QStringLiteral("0002"));
    const IncidenceReader failing = [](const QString&) -> IncidencesByBranch {
        throw UserError(QStringLiteral("Erro ao consultar INCIDENCIA: banco fora do ar"));
    };
    for (const QString& branch : {QStringLiteral("0002"), QStringLiteral("0003"), QString()}) {
        SCOPED_TRACE(branch.toStdString());
        try {
            cache.refresh({LocalCache::kIncidencia}, {}, 1, branch, failing);
            ADD_FAILURE() << "the failure was swallowed";
        } catch (const UserError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Erro ao consultar INCIDENCIA: banco fora do ar"));
        }
    }
    EXPECT_EQ(cache.refreshedBranches(LocalCache::kIncidencia), QStringList{QStringLiteral("0002")});
    EXPECT_EQ(cache.incidences(QStringLiteral("0002")), std::vector<IncidenceRow>{incidence(1, "01")});
    EXPECT_THROW(cache.refresh({LocalCache::kIncidencia}, {}, 0, QStringLiteral("0002"), IncidenceReader{}), DataError);
}

TEST(LocalCacheService, InstalledForTheScreens) {
    EXPECT_THROW(localCache(), DataError);
    auto cache = std::make_shared<LocalCache>();
    setLocalCache(cache);
    EXPECT_EQ(&localCache(), cache.get());
    setLocalCache(nullptr);
    EXPECT_THROW(localCache(), DataError);
}

}  // namespace
