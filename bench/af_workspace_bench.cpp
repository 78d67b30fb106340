// Times the AF workspace on the large demo database over HTTP, offscreen:
//  A. from confirming the filter (busiest branch, every buyer) to the AF list shown;
//  B. opening an AF with 1,000 items on "Produtos" (cold and from the cache).
//
//   af_workspace_bench --sqlite COPY.sqlite | --pg CONNINFO [--scale N]
//
// It writes: the AF with the most items of the branch is brought to 1,000
// items. Run it on a copy (sqlite3 -readonly SRC ".backup COPY").
#include "afdesk/core/filter/filtro_af.h"
#include "afdesk/core/model/af_key.h"
#include "afdesk/core/workspace/af_loading.h"
#include "afdesk/core/workspace/workspace_state.h"
#include "afdesk/core/workspace/workspace_module.h"
#include "bench/workspace_bench.h"

#include "platform/db/sql_exec.h"
#include "platform/kit/db_grid.h"

#include <QtCore/QElapsedTimer>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtWidgets/QApplication>
#include <iostream>

namespace {

using afbench::ms;
using afbench::settle;
using afbench::Stats;

// The AF of the branch with the most items, brought to 1,000 items by copies of
// its first item on later delivery dates.
afdesk::AfKey thousandItemAf(afdb::Database& db, const QString& branch) {
    QSqlDatabase c = db.connection();
    QSqlQuery q = afdb::exec(c, QStringLiteral("SELECT CDFILLANC, NRAUTOFORN, COUNT(*) FROM ITEMAUTF WHERE CDFILDEST = :B "
                                               "GROUP BY CDFILLANC, NRAUTOFORN ORDER BY 3 DESC"),
                             {{"B", branch}});
    if (!q.next()) throw std::runtime_error("branch without items");
    const afdesk::AfKey key{branch, q.value(0).toString(), q.value(1).toString()};
    int count = q.value(2).toInt();
    std::cerr << "AF " << key.nrAutoForn.toStdString() << " tem " << count << " itens\n";
    if (count >= 1000) return key;
    QSqlQuery first = afdb::exec(c, QStringLiteral("SELECT * FROM ITEMAUTF WHERE CDFILDEST = :D AND CDFILLANC = :L AND "
                                                   "NRAUTOFORN = :N ORDER BY DTPROGENTAF DESC"),
                                 {{"D", key.cdFilDest}, {"L", key.cdFilLanc}, {"N", key.nrAutoForn}});
    first.next();
    const QSqlRecord r = first.record();
    QStringList cols, holders;
    for (int i = 0; i < r.count(); ++i) {
        cols << r.fieldName(i);
        holders << QStringLiteral(":C%1").arg(i);
    }
    const QString insert = QStringLiteral("INSERT INTO ITEMAUTF (%1) VALUES (%2)").arg(cols.join(','), holders.join(','));
    const int dateCol = r.indexOf(QStringLiteral("DTPROGENTAF"));
    const QDateTime base = r.value(dateCol).toDateTime();
    c.transaction();
    for (int n = 1; count < 1000; ++n, ++count) {
        afdb::Params p;
        for (int i = 0; i < r.count(); ++i)
            p.push_back({QStringLiteral("C%1").arg(i), i == dateCol ? QVariant(base.addDays(n)) : r.value(i)});
        afdb::exec(c, insert, p);
    }
    c.commit();
    std::cerr << "AF " << key.nrAutoForn.toStdString() << " agora com 1000 itens\n";
    return key;
}

// The AF's product with the most items, and their count: the item grid shows
// one product's items at a time.
std::pair<QString, int> busiestProduct(afdb::Database& db, const afdesk::AfKey& key) {
    QSqlQuery q = afdb::exec(db.connection(),
                             QStringLiteral("SELECT CDPRODUTO, COUNT(*) FROM ITEMAUTF WHERE CDFILDEST = :D AND CDFILLANC = "
                                            ":L AND NRAUTOFORN = :N GROUP BY CDPRODUTO ORDER BY 2 DESC, CDPRODUTO"),
                             {{"D", key.cdFilDest}, {"L", key.cdFilLanc}, {"N", key.nrAutoForn}});
    if (!q.next()) throw std::runtime_error("AF without items");
    return {q.value(0).toString(), q.value(1).toInt()};
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    afbench::BenchDatabaseOptions options = afbench::parseDatabaseOptions(argc, argv);
    QApplication app(argc, argv);
    auto db = afbench::openBenchDatabase(options);
    const afbench::BusiestBranch busy = afbench::busiestBranch(*db);
    std::cerr << "filial " << busy.code.toStdString() << ": " << busy.afs << " AFs\n";
    const afdesk::AfKey big = thousandItemAf(*db, busy.code);
    const auto [copied, copies] = busiestProduct(*db, big);

    afbench::BenchServer server(*db);
    afbench::installWorkspaceServices(*db, server, busy.code, std::make_shared<afbench::BenchDialogs>(busy.code));

    QElapsedTimer clock;
    clock.start();
    Stats list, shown;
    afdesk::LancaAutoF* w = nullptr;
    for (int run = 0; run < 6; ++run) {
        qint64 confirmedAt = 0;
        if (!afbench::runFilter(w, clock, confirmedAt, run == 0)) {
            std::cerr << "filtro não confirmado\n";
            return 1;
        }
        w = afdesk::lancaAutoF();
        const qint64 loaded = clock.nsecsElapsed();
        w->selectTab(afdesk::WorkspaceTab::AF, true, true);
        (void)w->state().dbgAutoForne->grab();
        const qint64 painted = clock.nsecsElapsed();
        if (run == 0) {
            std::cerr << "lista: " << w->state().cdsServAutoForne.recordCount() << " AFs da filial "
                      << w->state().cdsServAutoForne.field(QStringLiteral("CDFILDEST")).asString().toStdString() << '\n';
            continue;  // warm-up
        }
        list.add(ms(loaded - confirmedAt));
        shown.add(ms(painted - confirmedAt));
    }
    std::cout << "A. confirmar o filtro -> listas carregadas: " << list.text() << '\n';
    std::cout << "A. confirmar o filtro -> lista da AF desenhada: " << shown.text() << '\n';

    Stats reload;
    for (int run = 0; run < 5; ++run) {
        const qint64 t0 = clock.nsecsElapsed();
        afdesk::filtroAF()->sbtConfirmaClick(afdesk::ConfirmOrigin::Reload);
        reload.add(ms(clock.nsecsElapsed() - t0));
    }
    std::cout << "A'. só a lista (GetServAutoForne + carga no conjunto): " << reload.text() << '\n';

    Stats cold, cached;
    for (int run = 0; run < 6; ++run) {
        w->selectTab(afdesk::WorkspaceTab::AF, true, true);
        if (!w->state().cdsServAutoForne.locate(QStringLiteral("CDFILLANC;NRAUTOFORN"), {big.cdFilLanc, big.nrAutoForn})) {
            std::cerr << "AF de 1000 itens fora da lista\n";
            return 1;
        }
        settle();
        const bool warm = run % 2 == 1;
        if (!warm) {
            w->state().cache.clear();
            afdesk::closeAfDatasets(*w);
        }
        const qint64 t0 = clock.nsecsElapsed();
        w->selectTab(afdesk::WorkspaceTab::Produtos, true, true);
        (void)w->standardGrid()->grab();
        const qint64 t1 = clock.nsecsElapsed();
        if (!w->state().cdsItemAutf_Produto.locate(QStringLiteral("CDPRODUTO"), copied) ||
            w->state().cdsItemAutF.recordCount() != copies)
            std::cerr << "itens do produto " << copied.toStdString() << ": " << w->state().cdsItemAutF.recordCount()
                      << " na grade, esperados " << copies << '\n';
        (warm ? cached : cold).add(ms(t1 - t0));
    }
    std::cout << "B. AF de 1000 itens em \"Produtos\" (servidor): " << cold.text() << '\n';
    std::cout << "B. a mesma AF de volta, pelo cache: " << cached.text() << '\n';
    afdesk::resetWorkspaceState();
    afdesk::resetFilterState();
    return 0;
}
