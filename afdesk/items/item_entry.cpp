#include "afdesk/items/item_entry.h"

#include "afdesk/core/model/af_detail_grids.h"
#include "afdesk/core/workspace/branch_settings.h"
#include "afdesk/items/item_datasets.h"
#include "afdesk/items/item_entry_impl.h"
#include "afdesk/items/item_domains.h"
#include "afdesk/items/item_values.h"

#include "host/data/errors.h"
#include "host/services/consiste.h"
#include "platform/kit/db_edit.h"
#include "platform/kit/db_memo.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLayout>

namespace afdesk {

QString productFilter(const QString& product) {
    return QStringLiteral("[CDPRODUTO]='") + product + QLatin1Char('\'');
}

ItemEntry::Impl::Impl(WorkspaceSite& site) : w(site) {
    defineAuxItemAutF(cdsAuxItemAutF);
    defineVdProdutoMarca(cdsVd_Produto_Marca);
    defineProdExiste(cdsProdExiste);
    definePesqMarca(cdsPesqMarca);
}

bool ItemEntry::Impl::focusIn(const QWidget* control) const {
    const QWidget* f = w.focusedControl();
    return control && f && (f == control || control->isAncestorOf(f));
}

bool ItemEntry::Impl::itemGridFocused() const { return focusIn(&w.itemGrid()); }
bool ItemEntry::Impl::productGridFocused() const { return focusIn(dbgProdutos); }
bool ItemEntry::Impl::memoFocused() const { return focusIn(dbmObservacao); }

QString ItemEntry::Impl::listText(const char* field) { return fieldText(list(), field); }
QString ItemEntry::Impl::headerText(const char* field) { return fieldText(header(), field); }
QString ItemEntry::Impl::itemText(const char* field) { return fieldText(items(), field); }

QString ItemEntry::Impl::branchSetting(const char* field) {
    const QString branch = headerText("CDFILDEST").isEmpty() ? listText("CDFILDEST") : headerText("CDFILDEST");
    return afdesk::branchSetting(w, branch, QString::fromLatin1(field));
}

ItemRowFacts ItemEntry::Impl::rowFacts() {
    const AfRowCodes row = rowCodesOf(list());
    const WorkspaceSite::Standing standing = w.standing();
    ItemRowFacts f;
    const bool hasItem = items().active() && (!items().isEmpty() || itemInserting());
    f.itemSettlement = hasItem ? itemText("IDBAIXITMAF") : QString();
    f.itemSeparated = hasItem ? itemText("IDITMSEPARADO") : QString();
    f.afSettlement = row.IDBAIXAAF;
    f.afExitSettlement = row.IDBAIXAFSAI;
    f.consolidatedInto = row.CDFILDESTCON;
    f.launchKind = row.IDTIPOLANCAF;
    f.afSeparated = row.IDITMSEPARADO;
    f.afExpired = row.IDAFEXPIRADA.trimmed() == QLatin1String("S");
    f.readOnlyGroup = standing.readOnlyGroup;
    f.mayChangeAutomatic = standing.permissions.ALAF;
    f.reasoned = isReasonedItem(itemText("IDMOTPRESCAF"));
    f.branchLocksPrices = branchSetting("IDCARPRECLAF") == QLatin1String("S");
    f.priceUnlocked = !priceUnlock.isEmpty();
    return f;
}

void ItemEntry::Impl::refuse(const ItemRefusal& refusal) {
    if (refusal.field == QLatin1String("CDARVPROD") && productGridFocused()) focusProductCode();
    else focusItemField(refusal.field);
    host::MensErro(refusal.message);
    throw host::Abort();
}

void ItemEntry::Impl::focusItemField(const QString& field) {
    if (field.isEmpty()) return;
    if (!onProdutosTab() && !w.selectTab(WorkspaceTab::Produtos, false)) return;
    if (field == QLatin1String("QTEFETENTRAF")) {
        w.setActiveInnerTab(ProdutosTab::EntregaBaixa);
        if (dbeQTEFETENTRAF && dbeQTEFETENTRAF->isEnabled()) dbeQTEFETENTRAF->setFocus(Qt::OtherFocusReason);
        return;
    }
    kit::DBGrid& grid = itemGrid();
    if (grid.isEnabled() && grid.isVisible()) grid.setFocus(Qt::OtherFocusReason);
    moveToColumn(grid, field == QLatin1String("CDARVPROD") ? QStringLiteral("DTPROGENTAF") : field);
}

void ItemEntry::Impl::focusProductCode() {
    kit::DBGrid& grid = productGrid();
    if (!grid.isEnabled() || !grid.isVisible()) return;
    grid.setFocus(Qt::OtherFocusReason);
    moveToColumn(grid, QStringLiteral("CDARVPROD"));
}

// Moving back to a refused field must not run the checks of the column being left again.
void ItemEntry::Impl::moveToColumn(kit::DBGrid& grid, const QString& field) {
    const int column = grid.columnOf(field);
    if (column < 0 || column == grid.currentColumn()) return;
    const auto exit = std::exchange(grid.onColExit, nullptr);
    try {
        grid.setCurrentColumn(column);
    } catch (...) {
    }
    grid.onColExit = exit;
}

void ItemEntry::Impl::copyItemsInto(host::Dataset& target) {
    // A copy of the items' packet: every item, whatever product the grid shows.
    target.close();
    target.setData(items().data());
    target.setFiltered(false);
}

bool ItemEntry::Impl::supplierNeedsOneDate() {
    host::LookupQuery& fornec = q.qryFornec;
    fornec.close();
    fornec.setParam(QStringLiteral("P_CDFORNECED"), headerText("CDFORNECED"));
    fornec.open();
    return !fornec.isEmpty() && fornec.field(QStringLiteral("IDGERAFDTENT")).asString().trimmed() == QLatin1String("S");
}

// --- ItemEntry ------------------------------------------------------------------------------

ItemEntry::ItemEntry(WorkspaceSite& site) : d(std::make_unique<Impl>(site)) {}

ItemEntry::~ItemEntry() = default;

kit::DBGrid* ItemEntry::createProductGrid(QWidget* parent) {
    d->dbgProdutos = new kit::DBGrid(parent);
    d->dbgProdutos->setObjectName(QStringLiteral("dbgProdutos"));
    d->dbgProdutos->setDataSource(&d->w.dataSource(AfPart::ItemProducts));
    d->dbgProdutos->setColumns(productGridColumns());
    return d->dbgProdutos;
}

kit::DBMemo* ItemEntry::createObservationMemo(QWidget* page) {
    d->dbmObservacao = new kit::DBMemo(&d->w.dataSource(AfPart::Items), QStringLiteral("TXOBSITMAF"), page);
    d->dbmObservacao->setObjectName(QStringLiteral("dbmObservacao"));
    if (page->layout()) page->layout()->addWidget(d->dbmObservacao);
    return d->dbmObservacao;
}

void ItemEntry::buildControls() {
    d->buildLowerTabs();
    d->bindProductGrid();
    d->bindItemGrid();
}

void ItemEntry::bindEvents() {
    d->bindProductEvents();
    d->bindItemEvents();
    // A product reached, or products or items loaded afresh: the grid shows that product's items.
    const auto follow = [this](kit::DataSource&, host::Field* f) {
        if (!f) followProduct();
    };
    d->w.dataSource(AfPart::ItemProducts).onDataChange.add(follow);
    d->w.dataSource(AfPart::Items).onDataChange.add(follow);
    // Another current item (a scroll, a refilter, a reload): its rules and taxes follow.
    d->w.dataSource(AfPart::Items).onDataChange.add([this](kit::DataSource&, host::Field* f) {
        if (!f && d->items().tag() != 99) d->applyScrollRules();
    });
    // Taxes loaded afresh show the current item's only.
    d->w.dataSource(AfPart::Taxes).onDataChange.add([this](kit::DataSource&, host::Field* f) {
        if (!f && d->items().tag() != 99) d->filterTaxesToItem();
    });
}

void ItemEntry::followProduct() {
    host::Dataset& products = d->products();
    host::Dataset& items = d->items();
    if (!items.active() || products.state() == host::DatasetState::Insert) return;
    const bool onProduct = products.active() && !products.isEmpty() && !products.field(QStringLiteral("CDPRODUTO")).isNull();
    if (!onProduct) {
        if (items.filtered()) items.setFiltered(false);
        return;
    }
    const QString filter = productFilter(products.field(QStringLiteral("CDPRODUTO")).asString());
    // Setting a filter posts a pending item: only a real change of product may do it.
    if (items.filtered() && items.filter() == filter) return;
    items.setFilter(filter);
    items.setFiltered(true);
}

void ItemEntry::shown(bool startProduct) {
    followProduct();
    d->productBaixarRule();
    host::Dataset& products = d->products();
    if (startProduct && products.state() == host::DatasetState::Browse && products.isEmpty()) insertProduct();
    else if (startProduct && !products.active()) insertProduct();
}

void ItemEntry::insertProduct() {
    host::Dataset& products = d->products();
    if (!products.active()) products.createDataset();
    products.append();
    d->focusProductCode();
}

void ItemEntry::insertItem() {
    host::Dataset& items = d->items();
    if (!items.active()) items.createDataset();
    items.append();
    d->focusItemField(QStringLiteral("DTPROGENTAF"));
}

void ItemEntry::editItem() {
    d->items().edit();
    if (d->itemGridFocused()) {
        d->focusItemField(QStringLiteral("QTPROGENTAF"));
    } else if (d->w.activeInnerTab() == ProdutosTab::EntregaBaixa && d->dbeQTEFETENTRAF &&
               d->dbeQTEFETENTRAF->isEnabled()) {
        d->dbeQTEFETENTRAF->setFocus(Qt::OtherFocusReason);
    }
}

void ItemEntry::deleteProduct() {
    host::Dataset& products = d->products();
    if (!products.active() || products.isEmpty() || products.state() != host::DatasetState::Browse) return;
    products.deleteRecord();
}

void ItemEntry::deleteItem() {
    host::Dataset& items = d->items();
    if (!items.active() || items.isEmpty() || items.state() != host::DatasetState::Browse) return;
    items.deleteRecord();
}

void ItemEntry::Vd_DataEntrega() {
    if (!d->onProdutosTab() || !d->supplierNeedsOneDate()) return;
    d->copyItemsInto(d->cdsAuxItemAutF);
    std::vector<std::optional<QDate>> dates;
    for (d->cdsAuxItemAutF.first(); !d->cdsAuxItemAutF.eof(); d->cdsAuxItemAutF.next())
        dates.push_back(fieldDate(d->cdsAuxItemAutF, "DTPROGENTAF"));
    d->check(checkSingleDeliveryDate(dates, true, d->w.totalReceiptRunning()));
}

void ItemEntry::vd_Af_Sem_Item() {
    host::Dataset& list = d->list();
    host::Dataset& items = d->items();
    if (!list.active() || list.isEmpty() || !items.active() || !items.isEmpty()) return;
    host::Dataset& products = d->products();
    if (!products.active()) products.createDataset();
    if (products.isEmpty()) {
        products.append();
        products.post();  // the product's checks speak: its first missing field
        return;
    }
    items.append();
    items.post();
}

void ItemEntry::clearPeriodicityCache() { d->periodicity.clear(); }

bool ItemEntry::purchaseRequestAnswer() const { return d->purchaseRequestAnswer; }

void ItemEntry::setPriceUnlock(const QString& text) {
    d->priceUnlock = text;
    d->applyPriceLock();
}

}  // namespace afdesk
