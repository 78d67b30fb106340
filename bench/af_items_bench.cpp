// Times "Produtos" on an AF of 5,000 items (500 products with 10 delivery
// dates and brands each) on the large demo database over HTTP, with the
// workspace shown offscreen:
//  1. from selecting the AF on the list to both grids drawn with the first
//     product's items, cold and from the one-AF cache;
//  2. each move to the next or previous product (the items follow it) and to
//     the next or previous item of a product;
//  3. changing an item's quantity and inserting an item on the current
//     product, each with whatever reactions the item entry has: a post they
//     refuse is counted as a failure, not timed.
// Each measure ends when the events it caused are processed and the grids
// redrawn. Goals are printed beside the figures and judged by the 90th
// percentile; missing one is not an error.
// The exit status is 1 when what the screen shows is wrong (counts, values).
//
//   af_items_bench --sqlite COPY.sqlite | --pg CONNINFO [--scale N]
//
// It writes: the open AF of the busiest branch with the most items is brought
// to 5,000 items, its supplier made to sell and its buyer to buy their
// products. Run it on a copy (sqlite3 -readonly SRC ".backup COPY").
#include "afdesk/core/filter/filtro_af.h"
#include "afdesk/core/model/af_key.h"
#include "afdesk/core/workspace/workspace_module.h"
#include "afdesk/core/workspace/workspace_state.h"
#include "bench/workspace_bench.h"

#include "host/data/errors.h"
#include "platform/db/sql_exec.h"
#include "platform/db/transaction.h"
#include "platform/kit/db_grid.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <set>

namespace {

using afbench::ms;
using afbench::settle;
using afbench::Stats;

constexpr int kItems = 5000;
constexpr int kProducts = 500;

const QString kAfWhere = QStringLiteral("CDFILDEST = :D AND CDFILLANC = :L AND NRAUTOFORN = :N");

afdb::Params afParams(const afdesk::AfKey& k) { return {{"D", k.cdFilDest}, {"L", k.cdFilLanc}, {"N", k.nrAutoForn}}; }

QString dayText(const QDate& d) { return d.toString(Qt::ISODate); }

// The AF of the branch chosen for the test: open, neither expired nor
// consolidated into another, with the most items.
struct ChosenAf {
    afdesk::AfKey key;
    QString supplier, buyer, company;
    QDate firstDelivery;
    int items = 0;
};

ChosenAf chooseAf(const QSqlDatabase& c, const QString& branch) {
    QSqlQuery q = afdb::exec(
        c,
        QStringLiteral("SELECT A.CDFILLANC, A.NRAUTOFORN, A.CDFORNECED, A.CDOPERADOR, A.CDEMPRESA, "
                       "COALESCE(A.DTPROGENTAF, A.DTAUTOFORN), "
                       "(SELECT COUNT(*) FROM ITEMAUTF I WHERE I.CDFILDEST = A.CDFILDEST AND I.CDFILLANC = A.CDFILLANC "
                       "AND I.NRAUTOFORN = A.NRAUTOFORN) AS N FROM AUTOFORNE A WHERE A.CDFILDEST = :B "
                       "AND COALESCE(A.IDBAIXAAF, '') = '' AND COALESCE(A.IDAFEXPIRADA, 'N') <> 'S' "
                       "AND A.CDFILDESTCON IS NULL ORDER BY N DESC, A.CDFILLANC, A.NRAUTOFORN"),
        {{"B", branch}});
    if (!q.next()) throw std::runtime_error("a filial não tem AF aberta");
    ChosenAf af;
    af.key = {branch, q.value(0).toString(), q.value(1).toString()};
    af.supplier = q.value(2).toString();
    af.buyer = q.value(3).toString();
    af.company = q.value(4).toString();
    af.firstDelivery = q.value(5).toDateTime().date();
    af.items = q.value(6).toInt();
    // The items fall on a weekday the supplier delivers at the branch (Sunday first), as the checks require.
    const QString pattern =
        afdb::scalar(c, QStringLiteral("SELECT DSPERIENTR FROM FORNFILI WHERE CDFORNECED = :S AND CDFILIAL = :B"),
                     {{"S", af.supplier}, {"B", branch}})
            .toString();
    if (pattern.size() == 7 && pattern.contains(QLatin1Char('S')))
        while (pattern.at(af.firstDelivery.dayOfWeek() % 7) != QLatin1Char('S')) af.firstDelivery = af.firstDelivery.addDays(1);
    return af;
}

// Leaf products with brands that the branch may buy (not inactive there, no
// level of theirs barred): the AF's own first, then by tree code.
QStringList productsFor(const QSqlDatabase& c, const ChosenAf& af) {
    QSqlQuery q = afdb::exec(
        c,
        QStringLiteral(
            "SELECT P.CDPRODUTO FROM PRODUTO P WHERE EXISTS (SELECT 1 FROM MARCPROD M WHERE M.CDPRODUTO = "
            "P.CDPRODUTO) AND NOT EXISTS (SELECT 1 FROM PRODUTO S WHERE S.CDARVPROD LIKE P.CDARVPROD || '_%') "
            "AND NOT EXISTS (SELECT 1 FROM PRODFILI F WHERE F.CDFILIAL = :D AND F.CDPRODUTO = P.CDPRODUTO AND "
            "F.IDPRODATIV = 'I') AND NOT EXISTS (SELECT 1 FROM PRODNCMP X JOIN PRODUTO L ON L.CDPRODUTO = "
            "X.CDPRODUTO WHERE X.CDFILIAL = :D AND P.CDARVPROD LIKE L.CDARVPROD || '%') ORDER BY CASE WHEN "
            "EXISTS (SELECT 1 FROM ITEMAUTF I WHERE I.CDFILDEST = :D AND I.CDFILLANC = :L AND I.NRAUTOFORN = "
            ":N AND I.CDPRODUTO = P.CDPRODUTO) THEN 0 ELSE 1 END, P.CDARVPROD"),
        afParams(af.key));
    QStringList out;
    while (q.next() && out.size() < kProducts) out << q.value(0).toString();
    return out;
}

// The supplier sells every product of the AF and the buyer buys each one.
void grantProducts(const QSqlDatabase& c, const ChosenAf& af, const QStringList& products) {
    std::set<QString> sold;
    QVariant quality = QStringLiteral("S"), validUntil = QVariant(QMetaType(QMetaType::QDateTime));
    QSqlQuery q = afdb::exec(c,
                             QStringLiteral("SELECT CDPRODUTO, IDQUALIPROD, DTVALQUALPROD FROM PRODFORN WHERE CDFORNECED "
                                            "= :F ORDER BY CDPRODUTO"),
                             {{"F", af.supplier}});
    for (bool first = true; q.next(); first = false) {
        sold.insert(q.value(0).toString());
        if (first) {
            quality = q.value(1);
            validUntil = q.value(2);
        }
    }
    QStringList levels;  // tree codes the buyer buys below
    QSqlQuery l = afdb::exec(c,
                             QStringLiteral("SELECT L.CDARVPROD FROM PRODCOMP X JOIN PRODUTO L ON L.CDPRODUTO = "
                                            "X.CDPRODUTO WHERE X.CDOPERADOR = :C"),
                             {{"C", af.buyer}});
    while (l.next()) levels << l.value(0).toString();
    std::map<QString, QString> tree;
    QSqlQuery t = afdb::exec(c, QStringLiteral("SELECT CDPRODUTO, CDARVPROD FROM PRODUTO"));
    while (t.next()) tree[t.value(0).toString()] = t.value(1).toString();
    for (const QString& p : products) {
        if (!sold.count(p))
            afdb::exec(c,
                       QStringLiteral("INSERT INTO PRODFORN (CDFORNECED, CDPRODUTO, IDQUALIPROD, DTVALQUALPROD) VALUES "
                                      "(:F, :P, :Q, :V)"),
                       {{"F", af.supplier}, {"P", p}, {"Q", quality}, {"V", validUntil}});
        const QString& code = tree[p];
        if (std::none_of(levels.begin(), levels.end(), [&](const QString& lv) { return code.startsWith(lv); }))
            afdb::exec(c, QStringLiteral("INSERT INTO PRODCOMP (CDOPERADOR, CDPRODUTO) VALUES (:C, :P)"),
                       {{"C", af.buyer}, {"P", p}});
    }
}

std::map<QString, QStringList> brandsByProduct(const QSqlDatabase& c) {
    std::map<QString, QStringList> out;
    QSqlQuery q = afdb::exec(c, QStringLiteral("SELECT CDPRODUTO, CDMARCA FROM MARCPROD ORDER BY CDPRODUTO, CDMARCA"));
    while (q.next()) out[q.value(0).toString()] << q.value(1).toString();
    return out;
}

// The taxes an item of the branch and company bears by the first level of its
// product, as the AFs already there show them (rates typed by hand left out).
std::map<QString, std::vector<std::pair<QString, double>>> taxesByLevel(const QSqlDatabase& c, const ChosenAf& af) {
    std::map<QString, std::vector<std::pair<QString, double>>> out;
    QSqlQuery q = afdb::exec(
        c,
        QStringLiteral("SELECT DISTINCT SUBSTR(P.CDARVPROD, 1, 2), T.CDIMPOSTO, T.VRALIQITMAF FROM IMPITMAF T JOIN "
                       "AUTOFORNE A ON A.CDFILDEST = T.CDFILDEST AND A.CDFILLANC = T.CDFILLANC AND A.NRAUTOFORN = "
                       "T.NRAUTOFORN JOIN PRODUTO P ON P.CDPRODUTO = T.CDPRODUTO WHERE A.CDFILDEST = :D AND "
                       "A.CDEMPRESA = :E AND T.IDIMPDIGAF = 'N' ORDER BY 1, 2, 3"),
        {{"D", af.key.cdFilDest}, {"E", af.company}});
    while (q.next()) {
        auto& taxes = out[q.value(0).toString()];
        if (taxes.empty() || taxes.back().first != q.value(1).toString())
            taxes.emplace_back(q.value(1).toString(), q.value(2).toDouble());
    }
    return out;
}

double cents(double v) { return std::round(v * 100.0) / 100.0; }

// Brings the AF to 5,000 items: each product gets delivery dates a week apart
// from the AF's first delivery, cycling through its brands, until it has ten
// items (more when the branch may buy fewer than 500 products); keys already
// there are skipped. Taxes, the AF's total and its
// over-limit mark follow the new items.
afdesk::AfKey fiveThousandItemAf(afdb::Database& db, const QString& branch) {
    const QSqlDatabase c = db.connection();
    const ChosenAf af = chooseAf(c, branch);
    std::cerr << "AF " << af.key.cdFilLanc.toStdString() << '/' << af.key.nrAutoForn.toStdString() << " tem "
              << af.items << " itens\n";
    if (af.items >= kItems) return af.key;
    afdb::transact(c, [&] {
        const QStringList products = productsFor(c, af);
        if (products.isEmpty()) throw std::runtime_error("nenhum produto que a filial possa comprar");
        grantProducts(c, af, products);
        const auto brands = brandsByProduct(c);
        const auto taxes = taxesByLevel(c, af);

        std::set<QString> keys;
        std::map<QString, int> perProduct;
        QSqlQuery old =
            afdb::exec(c, QStringLiteral("SELECT CDPRODUTO, DTPROGENTAF, CDMARCA FROM ITEMAUTF WHERE ") + kAfWhere,
                       afParams(af.key));
        while (old.next()) {
            keys.insert(old.value(0).toString() + dayText(old.value(1).toDateTime().date()) + old.value(2).toString());
            ++perProduct[old.value(0).toString()];
        }
        std::map<QString, double> price;
        QSqlQuery prices =
            afdb::exec(c, QStringLiteral("SELECT CDPRODUTO, AVG(VRPREUNIAF) FROM ITEMAUTF GROUP BY CDPRODUTO"));
        while (prices.next()) price[prices.value(0).toString()] = cents(prices.value(1).toDouble());
        std::map<QString, QString> level;
        QSqlQuery tree = afdb::exec(c, QStringLiteral("SELECT CDPRODUTO, SUBSTR(CDARVPROD, 1, 2) FROM PRODUTO"));
        while (tree.next()) level[tree.value(0).toString()] = tree.value(1).toString();

        const QString insertItem = QStringLiteral(
            "INSERT INTO ITEMAUTF (CDFILDEST, CDFILLANC, NRAUTOFORN, CDPRODUTO, DTPROGENTAF, CDMARCA, QTPROGENTAF, "
            "VRPREUNIAF, NRPARCITMAF, VRPERDESAF, QTEFETENTRAF, VRDESCITMAF, QTVOLUITEMAF, IDTPLANITEAF, "
            "IDBAIXITMFUTURA, IDITAFMIGRADA, IDITMSEPARADO) "
            "VALUES (:D, :L, :N, :P, :T, :M, :Q, :V, :R, 0, 0, 0, :U, 'M', 'N', 'N', 'N')");
        const QString insertTax = QStringLiteral(
            "INSERT INTO IMPITMAF (CDFILDEST, CDFILLANC, NRAUTOFORN, CDPRODUTO, DTPROGENTAF, CDMARCA, CDIMPOSTO, "
            "VRALIQITMAF, VRIMPITMAF, IDIMPDIGAF) VALUES (:D, :L, :N, :P, :T, :M, :I, :A, :X, 'N')");
        int total = af.items;
        for (int cap = 10; total < kItems; cap += 10) {
            for (const QString& p : products) {
                const QStringList& bs = brands.at(p);
                const double unit = price.count(p) ? price[p] : 10.0;
                for (int slot = 0; perProduct[p] < cap && total < kItems; ++slot) {
                    const int week = slot / int(bs.size());
                    const QDate day = af.firstDelivery.addDays(7 * week);
                    const QString& brand = bs[slot % bs.size()];
                    if (!keys.insert(p + dayText(day) + brand).second) continue;
                    const double quantity = 6.0 * (2 + (total * 37) % 100);
                    afdb::Params row = afParams(af.key);
                    row.insert(row.end(),
                               {{"P", p},
                                {"T", QDateTime(day, QTime(0, 0))},
                                {"M", brand},
                                {"Q", quantity},
                                {"V", unit},
                                {"R", QStringLiteral("%1").arg(std::min(week + 1, 99), 2, 10, QLatin1Char('0'))},
                                {"U", std::ceil(quantity / 6.0)}});
                    afdb::exec(c, insertItem, row);
                    const auto t = taxes.find(level[p]);
                    if (t != taxes.end()) {
                        for (const auto& [tax, rate] : t->second) {
                            afdb::Params taxRow = row;
                            taxRow.resize(6);
                            taxRow.insert(taxRow.end(),
                                          {{"I", tax}, {"A", rate}, {"X", cents(quantity * unit * rate / 100.0)}});
                            afdb::exec(c, insertTax, taxRow);
                        }
                    }
                    ++perProduct[p];
                    ++total;
                }
            }
        }
        const QString sum = QStringLiteral("SELECT SUM(QTPROGENTAF * VRPREUNIAF - COALESCE(VRDESCITMAF, 0)) "
                                           "FROM ITEMAUTF WHERE ") + kAfWhere;
        afdb::Params header = afParams(af.key);
        header.push_back({"T", cents(afdb::scalar(c, sum, afParams(af.key)).toDouble())});
        const QString update = QStringLiteral(
            "UPDATE AUTOFORNE SET VRTOTALAF = :T, IDAFFORALIM = CASE WHEN :T > COALESCE((SELECT C.VRLIMITECOMP "
            "FROM COMPRADOR C WHERE C.CDOPERADOR = AUTOFORNE.CDOPERADOR), :T) THEN 'S' ELSE 'N' END WHERE ");
        afdb::exec(c, update + kAfWhere, header);
        std::cerr << "AF " << af.key.nrAutoForn.toStdString() << " agora com " << total << " itens em "
                  << perProduct.size() << " produtos\n";
    });
    return af.key;
}

// What the database says the AF holds, to check what the screen shows.
struct Expected {
    std::map<QString, int> itemsOf;         // by product
    std::map<QString, QStringList> brands;  // by product
    QDate lastDelivery;
};

Expected expectedOf(afdb::Database& db, const afdesk::AfKey& key) {
    const QSqlDatabase c = db.connection();
    Expected e;
    const QString counts = QStringLiteral("SELECT CDPRODUTO, COUNT(*) FROM ITEMAUTF WHERE ") + kAfWhere;
    QSqlQuery q = afdb::exec(c, counts + QStringLiteral(" GROUP BY CDPRODUTO"), afParams(key));
    while (q.next()) e.itemsOf[q.value(0).toString()] = q.value(1).toInt();
    e.brands = brandsByProduct(c);
    const QString last = QStringLiteral("SELECT MAX(DTPROGENTAF) FROM ITEMAUTF WHERE ") + kAfWhere;
    e.lastDelivery = afdb::scalar(c, last, afParams(key)).toDateTime().date();
    return e;
}

// The machine's load averages: the figures of a busy machine are worth less.
std::string machineLoad() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly)) return "desconhecida";
    return f.readLine().split(' ').mid(0, 3).join(' ').toStdString();
}

// Counts the paints of a grid's cells, so a measure knows it waited for the drawing.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* viewport) { viewport->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++count;
        return false;
    }
};

// Everything a change caused: posted events, zero timers, the grids' repaints.
void drain() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

struct Bench {
    afdesk::LancaAutoF* w;
    Expected expected;
    afbench::BenchDialogs& dialogs;
    QElapsedTimer clock;
    int faults = 0;  // the screen showed something wrong

    host::Dataset& products() { return w->state().cdsItemAutf_Produto; }
    host::Dataset& items() { return w->state().cdsItemAutF; }
    QString product() { return products().field(QStringLiteral("CDPRODUTO")).asString(); }

    void fault(const std::string& what) {
        ++faults;
        std::cerr << "FALHA: " << what << '\n';
    }

    // The item grid shows exactly the current product's items.
    bool itemsFollow(const char* when) {
        const QString p = product();
        const int want = expected.itemsOf.count(p) ? expected.itemsOf[p] : -1;
        const int shown = items().recordCount();
        const bool same = shown == want && (shown == 0 || items().field(QStringLiteral("CDPRODUTO")).asString() == p);
        if (!same)
            fault(std::string(when) + ": produto " + p.toStdString() + " com " + std::to_string(shown) +
                  " itens na grade, esperados " + std::to_string(want));
        return same;
    }

    bool goToProduct(int index) {
        products().first();
        products().moveBy(index);
        drain();
        return itemsFollow("posicionar");
    }
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    afbench::BenchDatabaseOptions options = afbench::parseDatabaseOptions(argc, argv);
    QApplication app(argc, argv);
    auto db = afbench::openBenchDatabase(options);
    const afbench::BusiestBranch busy = afbench::busiestBranch(*db);
    std::cerr << "filial " << busy.code.toStdString() << ": " << busy.afs << " AFs\n";
    const afdesk::AfKey big = fiveThousandItemAf(*db, busy.code);

    afbench::BenchServer server(*db);
    // Questions a post asks ("... deseja continuar?") are answered Yes, as the user who posts would.
    auto dialogs = std::make_shared<afbench::BenchDialogs>(busy.code, host::kYes);
    afbench::installWorkspaceServices(*db, server, busy.code, dialogs);

    Bench b{nullptr, expectedOf(*db, big), *dialogs, {}};
    b.clock.start();
    qint64 confirmedAt = 0;
    if (!afbench::runFilter(nullptr, b.clock, confirmedAt, true)) {
        std::cerr << "filtro não confirmado\n";
        return 1;
    }
    b.w = afdesk::lancaAutoF();
    afdesk::LancaAutoF* w = b.w;
    auto& list = w->state().cdsServAutoForne;
    PaintCounter productsPainted(w->state().dbgProdutos->viewport());
    PaintCounter itemsPainted(w->standardGrid()->viewport());
    int itemCount = 0;
    for (const auto& [p, n] : b.expected.itemsOf) itemCount += n;
    std::cout << "AF " << big.cdFilLanc.toStdString() << '/' << big.nrAutoForn.toStdString() << " da filial "
              << big.cdFilDest.toStdString() << ": " << itemCount << " itens em " << b.expected.itemsOf.size()
              << " produtos; lista com " << list.recordCount() << " AFs; carga da máquina " << machineLoad() << '\n';

    // 1. From the list to "Produtos": another AF is current first, as when the user picks it on the list.
    Stats cold, cached, coldTab, cachedTab;
    int unpainted = 0;
    for (int run = 0; run < 21; ++run) {
        w->selectTab(afdesk::WorkspaceTab::AF, true, true);
        list.first();
        if (afdesk::AfKey::of(list) == big) list.next();
        settle();
        // Odd runs start with the cache cleared, even ones find the AF the run before left in it; run 0 warms up.
        const bool warm = run % 2 == 0;
        if (!warm) w->state().cache.clear();
        const int productPaints = productsPainted.count, itemPaints = itemsPainted.count;
        const qint64 t0 = b.clock.nsecsElapsed();
        if (!list.locate(QStringLiteral("CDFILLANC;NRAUTOFORN"), {big.cdFilLanc, big.nrAutoForn})) {
            std::cerr << "a AF de teste não está na lista\n";
            return 1;
        }
        const qint64 t1 = b.clock.nsecsElapsed();
        w->selectTab(afdesk::WorkspaceTab::Produtos, true, true);
        drain();
        const qint64 t2 = b.clock.nsecsElapsed();
        if (productsPainted.count == productPaints || itemsPainted.count == itemPaints) ++unpainted;
        if (b.products().recordCount() != int(b.expected.itemsOf.size()))
            b.fault("abrir: " + std::to_string(b.products().recordCount()) + " produtos na grade, esperados " +
                    std::to_string(b.expected.itemsOf.size()));
        if (b.products().recNo() != 1) b.fault("abrir: a grade de produtos não começa no primeiro");
        b.itemsFollow("abrir");
        if (run == 0) continue;
        (warm ? cached : cold).add(ms(t2 - t0));
        (warm ? cachedTab : coldTab).add(ms(t2 - t1));
    }
    std::cout << afbench::goalLine("1. lista -> \"Produtos\" desenhado, do servidor", cold, 500) << '\n';
    std::cout << afbench::goalLine("1. lista -> \"Produtos\" desenhado, pelo cache", cached, 500) << '\n';
    std::cout << afbench::goalLine("   (só a troca de aba, do servidor)", coldTab, 500) << '\n';
    std::cout << afbench::goalLine("   (só a troca de aba, pelo cache)", cachedTab, 500) << '\n';

    // 2. Moves. The items are refiltered on each product move.
    Stats nextProduct, priorProduct, nextItem, priorItem, productCall, itemCall;
    const int productMoves = std::min(150, b.products().recordCount() - 1);
    b.goToProduct(0);
    // One step of `ds`; `call` gets the step's own time, its reactions included, without the drawing.
    const auto step = [&](Stats& s, Stats& call, host::Dataset& ds, bool forward) {
        const int paints = itemsPainted.count;
        const qint64 t0 = b.clock.nsecsElapsed();
        const bool moved = forward ? ds.next() : ds.prior();
        const qint64 t1 = b.clock.nsecsElapsed();
        drain();
        s.add(ms(b.clock.nsecsElapsed() - t0));
        call.add(ms(t1 - t0));
        if (itemsPainted.count == paints) ++unpainted;
        return moved;
    };
    for (int i = 0; i < productMoves; ++i) {
        if (!step(nextProduct, productCall, b.products(), true)) b.fault("produto seguinte: fim antes da hora");
        b.itemsFollow("produto seguinte");
    }
    for (int i = 0; i < productMoves; ++i) {
        if (!step(priorProduct, productCall, b.products(), false)) b.fault("produto anterior: início antes da hora");
        b.itemsFollow("produto anterior");
    }
    for (int p = 0; p < b.products().recordCount(); p += 17) {
        if (!b.goToProduct(p)) continue;
        const int n = b.items().recordCount();
        b.items().first();
        for (int i = 1; i < n; ++i) {
            step(nextItem, itemCall, b.items(), true);
            if (b.items().recNo() != i + 1) b.fault("item seguinte: fora da posição");
        }
        for (int i = n - 1; i > 0; --i) {
            step(priorItem, itemCall, b.items(), false);
            if (b.items().recNo() != i) b.fault("item anterior: fora da posição");
        }
        b.itemsFollow("itens do produto");
    }
    std::cout << afbench::goalLine("2. produto seguinte", nextProduct, 5) << '\n';
    std::cout << afbench::goalLine("2. produto anterior", priorProduct, 5) << '\n';
    std::cout << afbench::goalLine("2. item seguinte", nextItem, 5) << '\n';
    std::cout << afbench::goalLine("2. item anterior", priorItem, 5) << '\n';
    std::cout << afbench::goalLine("   (produto, só o next/prior, sem o desenho)", productCall, 5) << '\n';
    std::cout << afbench::goalLine("   (item, só o next/prior, sem o desenho)", itemCall, 5) << '\n';

    // 3. Posts. Only a post whose item then shows what was typed is timed.
    Stats change, changePost, insert, insertPost;
    int refusedChanges = 0, refusedInserts = 0, questions = 0;
    // Runs one entry, `type` from the edit or insert to the last field typed;
    // false when a reaction refused it (it is cancelled then).
    const auto timedPost = [&](const char* what, const std::function<void()>& type, qint64& typed, qint64& posted) {
        b.dialogs.lastText.clear();
        const int asked = b.dialogs.questions;
        QString refusal;
        // Posted from the item grid, as the buyer does: every check of the grid runs.
        if (!b.w->standardGrid()->hasFocus()) {
            b.w->activateWindow();
            b.w->standardGrid()->setFocus(Qt::OtherFocusReason);
            drain();
        }
        try {
            const qint64 t0 = b.clock.nsecsElapsed();
            type();
            const qint64 t1 = b.clock.nsecsElapsed();
            b.items().post();
            drain();
            const qint64 t2 = b.clock.nsecsElapsed();
            typed = t2 - t0;
            posted = t2 - t1;
            if (b.items().editing()) refusal = QStringLiteral("o item continua em edição");
        } catch (const host::DataError& e) {
            // A reaction misusing the data API is a fault of the screen, not a refusal.
            b.fault(std::string(what) + ": " + e.message().toStdString());
            refusal = e.message();
        } catch (const host::UserError& e) {
            refusal = e.message();
        } catch (const host::Abort&) {
            refusal =
                QStringLiteral("abandonado") +
                (b.dialogs.lastText.isEmpty() ? QString() : QStringLiteral(" após \"") + b.dialogs.lastText + '"');
        }
        questions += b.dialogs.questions - asked;
        if (refusal.isEmpty()) return true;
        std::cerr << what << " recusada: " << refusal.toStdString() << '\n';
        if (b.items().editing()) b.items().cancel();
        return false;
    };
    for (int n = 0, p = 3; n < 40; ++n, p = (p + 13) % b.products().recordCount()) {
        if (!b.goToProduct(p)) continue;
        b.items().first();
        b.items().moveBy(n % b.items().recordCount());
        host::Field& quantity = b.items().field(QStringLiteral("QTPROGENTAF"));
        const double wanted = quantity.asFloat() + 6;
        const int rows = b.items().recordCount();
        qint64 whole = 0, post = 0;
        const bool accepted = timedPost(
            "alteração",
            [&] {
                b.items().edit();
                quantity.setText(quantity.formatValue(host::Value(wanted), false));
            },
            whole, post);
        if (!accepted) {
            ++refusedChanges;
            continue;
        }
        if (quantity.asFloat() != wanted)
            b.fault("alteração: a quantidade não ficou no item");
        else if (b.items().recordCount() != rows)
            b.fault("alteração: a grade mudou de tamanho");
        else if (b.itemsFollow("alteração")) {
            change.add(ms(whole));
            changePost.add(ms(post));
        }
    }
    // New items of a product, not new products: the automatic product change goes up.
    if (QAction* change = b.w->toolAction(afdesk::WorkspaceTool::MudAutProd); change && change->isChecked())
        change->setChecked(false);
    for (int n = 0, p = 5; n < 40; ++n, p = (p + 11) % b.products().recordCount()) {
        if (!b.goToProduct(p)) continue;
        const QString code = b.product();
        const QStringList& brands = b.expected.brands[code];
        const QString brand = brands.isEmpty() ? QString() : brands[n % brands.size()];
        const QDate day = b.expected.lastDelivery.addDays(7 * (n + 1));
        b.items().first();
        const double price = b.items().field(QStringLiteral("VRPREUNIAF")).asFloat();
        const int rows = b.items().recordCount();
        qint64 whole = 0, post = 0;
        QString newItemProduct;
        const bool accepted = timedPost(
            "inclusão",
            [&] {
                b.items().insert();
                b.items().field(QStringLiteral("DTPROGENTAF")).setText(day.toString(QStringLiteral("dd/MM/yyyy")));
                b.items().field(QStringLiteral("CDMARCA")).setText(brand);
                host::Field& q = b.items().field(QStringLiteral("QTPROGENTAF"));
                q.setText(q.formatValue(host::Value(60.0), false));
                host::Field& v = b.items().field(QStringLiteral("VRPREUNIAF"));
                v.setText(v.formatValue(host::Value(price), false));
                newItemProduct = b.items().field(QStringLiteral("CDPRODUTO")).asString();
            },
            whole, post);
        if (!accepted) {
            ++refusedInserts;
            continue;
        }
        if (b.items().recordCount() != rows + 1) {
            b.fault("inclusão: o produto " + code.toStdString() + " mostra " + std::to_string(b.items().recordCount()) +
                    " itens depois do post, esperados " + std::to_string(rows + 1) +
                    "; o item novo tinha o produto \"" + newItemProduct.toStdString() + "\" no post");
            continue;
        }
        ++b.expected.itemsOf[code];
        // The cursor stays on the row just posted.
        if (b.items().field(QStringLiteral("DTPROGENTAF")).asDateTime() != host::DateTime::fromDate(day) ||
            b.items().field(QStringLiteral("CDMARCA")).asString() != brand ||
            b.items().field(QStringLiteral("QTPROGENTAF")).asFloat() != 60.0 ||
            b.items().field(QStringLiteral("CDPRODUTO")).asString() != code)
            b.fault("inclusão: o item novo não tem o que foi digitado");
        else if (b.itemsFollow("inclusão")) {
            insert.add(ms(whole));
            insertPost.add(ms(post));
        }
    }
    std::cout << afbench::goalLine("3. alterar a quantidade de um item (edit + texto + post)", change, 50) << '\n';
    std::cout << afbench::goalLine("   (só o post)", changePost, 50) << '\n';
    std::cout << afbench::goalLine("3. incluir um item no produto (insert + 4 campos + post)", insert, 50) << '\n';
    std::cout << afbench::goalLine("   (só o post)", insertPost, 50) << '\n';
    std::cout << "carga da máquina no fim: " << machineLoad() << '\n';
    std::cout << "recusados: " << refusedChanges << " alterações, " << refusedInserts << " inclusões; " << questions
              << " perguntas respondidas Sim; " << unpainted << " medidas sem desenho da grade\n";

    const int faults = b.faults;
    afdesk::resetWorkspaceState();
    afdesk::resetFilterState();
    if (faults) std::cerr << faults << " falhas no que a tela mostrou\n";
    return faults ? 1 : 0;
}
