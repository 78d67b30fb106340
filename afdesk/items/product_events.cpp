// The AF's products: their dataset's events and the product grid. A product is
// added by typing its tree code or choosing it in the lookup; posting it starts
// its first item at once. Product rows are never edited; deleting one deletes
// its items through the items' own deletion.
#include "afdesk/items/item_entry_impl.h"
#include "afdesk/items/item_values.h"

#include "host/data/errors.h"
#include "host/library/library_units.h"
#include "host/services/edit_mask.h"
#include "host/services/session.h"
#include "platform/kit/db_edit.h"
#include "platform/kit/guard.h"
#include "platform/kit/list_lookups.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QPushButton>

namespace afdesk {

namespace {

using Impl = ItemEntry::Impl;
using host::DatasetState;

const QString kTree = QStringLiteral("CDARVPROD");

}  // namespace

void Impl::bindProductEvents() {
    host::Dataset& p = products();
    p.beforeInsert.add([this](host::Dataset&) { productBeforeInsert(); });
    p.afterInsert.add([this](host::Dataset&) {
        focusProductCode();
        priceListCheckPending = false;
    });
    // Products are added and deleted, never changed: the lookups act only on a row being inserted.
    p.beforeEdit.add([](host::Dataset&) { throw host::Abort(); });
    p.beforePost.add([this](host::Dataset& ds) {
        if (ds.state() != DatasetState::Insert) return;
        if (ds.field(QStringLiteral("CDPRODUTO")).isNull()) {
            ds.field(QStringLiteral("NMPRODUTO")).clear();
            ds.field(QStringLiteral("SGUNIDADE")).clear();
        }
        Vd_ListaPreco();
        vd_CDPRODUTO(true);
    });
    p.afterPost.add([this](host::Dataset&) { productAfterPost(); });
    p.afterCancel.add([this](host::Dataset& ds) {
        if (ds.active() && !ds.isEmpty()) followCurrentProduct();
        priceListCheckPending = false;
    });
    // The cursor does not leave a product while one of its items is being inserted.
    p.beforeScroll.add([this](host::Dataset&) {
        if (itemInserting()) throw host::Abort();
    });
    p.afterScroll.add([this](host::Dataset&) { productBaixarRule(); });
    p.beforeDelete.add([this](host::Dataset&) { productBeforeDelete(); });
    p.afterDelete.add([this](host::Dataset&) { productAfterDelete(); });
    w.dataSource(AfPart::ItemProducts).onStateChange.add([this](kit::DataSource&) {
        kit::guard(w.dialogParent(), [this] { applyProductState(); });
    });
}

void Impl::productBeforeInsert() {
    if (listText("IDITMSEPARADO") == QLatin1String("S")) throw host::Abort();
    host::Dataset& l = list();
    if (l.active() && l.state() == DatasetState::Browse && !l.isEmpty()) l.edit();
    cdsProdExiste.close();
    cdsProdExiste.createDataset();
    const host::Dataset& p = products();
    const host::Field* code = p.active() ? p.findField(QStringLiteral("CDPRODUTO")) : nullptr;
    const host::Field* tree = p.active() ? p.findField(kTree) : nullptr;
    for (int row = 0; code && tree && row < p.recordCount(); ++row) {
        cdsProdExiste.append();
        cdsProdExiste.field(QStringLiteral("CDPRODUTO")).setValue(p.valueAt(row, code->index()));
        cdsProdExiste.field(kTree).setValue(p.valueAt(row, tree->index()));
        cdsProdExiste.post();
    }
    // The latest delivery date of all the AF's items.
    rememberedSecondDate.reset();
    host::Dataset& it = items();
    if (!it.active()) return;
    const bool wasFiltered = it.filtered();
    it.setFiltered(false);
    const host::Field& date = it.field(QStringLiteral("DTPROGENTAF"));
    for (int row = 0; row < it.recordCount(); ++row) {
        const std::optional<QDate> d = valueDate(it.valueAt(row, date.index()));
        if (d && (!rememberedSecondDate || *d > *rememberedSecondDate)) rememberedSecondDate = d;
    }
    it.setFiltered(wasFiltered);
}

void Impl::followCurrentProduct() {
    host::Dataset& it = items();
    if (!it.active()) return;
    const QString filter = productFilter(fieldText(products(), "CDPRODUTO"));
    if (it.filter() != filter) it.setFilter(filter);
    if (!it.filtered()) it.setFiltered(true);
}

void Impl::productAfterPost() {
    followCurrentProduct();
    kit::DBGrid& grid = itemGrid();
    if (grid.isEnabled() && grid.isVisible()) grid.setFocus(Qt::OtherFocusReason);
    host::Dataset& it = items();
    if (!it.active()) it.createDataset();
    if (it.state() == DatasetState::Browse) it.append();
    if (it.editing()) {
        it.field(QStringLiteral("CDPRODUTO")).setValue(products().field(QStringLiteral("CDPRODUTO")).value());
        it.field(kTree).setValue(products().field(kTree).value());
    }
}

void Impl::productBeforeDelete() {
    w.setCloseMarker(true);
    host::Dataset& it = items();
    if (!it.active()) return;
    const QString product = fieldText(products(), "CDPRODUTO");
    it.disableControls();
    try {
        followCurrentProduct();
        while (it.locate(QStringLiteral("CDPRODUTO"), product, {.caseInsensitive = true})) it.deleteRecord();
    } catch (...) {
        it.enableControls();
        throw;
    }
    it.enableControls();
}

void Impl::productAfterDelete() {
    host::Dataset& l = list();
    if (l.active() && l.state() == DatasetState::Browse && !l.isEmpty()) l.edit();
    Baixa_AF();
    if (w.standing().logisticBranches) Baixa_AF_Saida();
    priceListCheckPending = false;
}

// The manual receipt's button as the product cursor moves.
void Impl::productBaixarRule() {
    auto* baixar = w.innerPage(ProdutosTab::EntregaBaixa)->findChild<QPushButton*>(QStringLiteral("btbBaixar"));
    if (!baixar) return;
    const bool itemsBrowsing = items().active() && items().state() == DatasetState::Browse;
    baixar->setEnabled(productBaixarEnabled(rowFacts(), rowCodesOf(list()).IDAFOPERLOG, itemsBrowsing,
                                            !items().active() || items().isEmpty(), w.closeMarker()));
}

void Impl::applyProductState() {
    const bool editing = productEditing();
    kit::DBGrid& grid = productGrid();
    if (!editing && grid.editorMode()) grid.setEditorMode(false);
    itemGrid().setEnabled(!editing);
    const int code = grid.columnOf(kTree);
    const int lista = grid.columnOf(QStringLiteral("LISTA"));
    const bool offered = productInserting() &&
                         productLookupOffered(headerText("IDBAIXAAF"), w.standing().readOnlyGroup,
                                              listText("IDITMSEPARADO"));
    if (code >= 0) grid.setColumnButton(code, offered);
    if (lista >= 0) grid.setColumnButton(lista, productInserting());
    if (!onProdutosTab()) return;
    const bool deliveredFocused = focusIn(dbeQTEFETENTRAF);
    const LowerTabs tabs = lowerTabs(editing, !products().active() || products().isEmpty(),
                                     !items().active() || items().isEmpty(), deliveredFocused,
                                     w.isInnerTabEnabled(ProdutosTab::Observacao));
    w.setInnerTabEnabled(ProdutosTab::Imposto, tabs.imposto);
    w.setTabEnabled(WorkspaceTab::Encargo, tabs.encargo);
    w.setInnerTabEnabled(ProdutosTab::Observacao, tabs.observacao);
    if (!tabs.observacao && w.activeInnerTab() == ProdutosTab::Observacao) w.setActiveInnerTab(ProdutosTab::Imposto);
}

void Impl::bindProductGrid() {
    kit::DBGrid& grid = productGrid();
    grid.onColEnter = [this] {
        kit::DBGrid& g = productGrid();
        const int code = g.columnOf(kTree);
        if (!productEditing()) {
            if (code >= 0) g.setColumnButton(code, false);
        } else {
            g.setEditorMode(true);
        }
    };
    grid.onColExit = [this] { productColumnExit(); };
    grid.onExit = [this] { productColumnExit(); };
    grid.onDrawColumnCell = [this](kit::GridCell& cell) {
        cell.text = cell.text.trimmed();
        if (!cell.field || cell.field->name() != kTree) return;
        const bool typing = cell.selected && productInserting() && productGrid().editorMode() &&
                            cell.row == products().currentViewRow();
        if (!typing) cell.text = cell.displayText(QStringLiteral("NMPRODUTO")).trimmed();
    };
    grid.onKeyDown = [this](QKeyEvent* e) { return productKeyDown(e); };
    grid.onEditButtonClick = [this](int column) {
        const host::Field* f = productGrid().columnField(column);
        if (f && f->name() == kTree) w.withoutMessageFilter([this] { productLookup(); });
    };
}

void Impl::productColumnExit() {
    if (!productInserting()) return;
    const host::Field* f = productGrid().selectedField();
    if (!f || f->name() != kTree) return;
    productGrid().commitEditor();
    vd_CDPRODUTO(false);
    if (fieldText(products(), "CDPRODUTO").isEmpty()) {
        products().field(QStringLiteral("NMPRODUTO")).clear();
        products().field(QStringLiteral("SGUNIDADE")).clear();
    }
}

bool Impl::productKeyDown(QKeyEvent* e) {
    const bool ctrlDelete = e->key() == Qt::Key_Delete && (e->modifiers() & Qt::ControlModifier);
    const AfRowCodes row = rowCodesOf(list());
    const Permissions rights = w.standing().permissions;
    const bool automaticLocked = row.IDTIPOLANCAF == QLatin1String("A") && !rights.ALAF;
    if (ctrlDelete && automaticLocked && row.IDITMSEPARADO == QLatin1String("S")) return true;
    if (e->key() == Qt::Key_PageDown && (e->modifiers() & Qt::AltModifier) && !productEditing()) {
        kit::DBGrid& items = itemGrid();
        if (items.isEnabled() && items.isVisible()) items.setFocus(Qt::OtherFocusReason);
        return true;
    }
    if ((e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) && productInserting() &&
        !fieldText(products(), "CDPRODUTO").isEmpty())
        return true;
    const QString settlement = row.IDBAIXAAF;
    if (ctrlDelete && !(settlement.isEmpty() || settlement == QLatin1String("1") || settlement == QLatin1String("7")) &&
        (row.IDTIPOLANCAF != QLatin1String("A") || rights.ALAF))
        return true;
    return false;
}

void Impl::productLookup() {
    const QString branch = headerText("CDFILDEST");
    const bool cached = w.generalSetting(QStringLiteral("IDCACHPRODFI"), true) == QLatin1String("S");
    host::LookupQuery& query = q.qryPesqProduto;
    query.close();
    query.clearParams();
    const QString idBl = branchSetting("IDBLPRCOMEST");
    const QString empty = cached ? host::Lib00210::SQL_Pesquisa_ProdutoCache(branch, idBl, query, false)
                                 : host::Lib00210::SQL_Pesquisa_Produto(branch, idBl, query, false);
    const QString text = query.sql(host::SqlDialect::Default);
    if (text.contains(QStringLiteral(":P_CDNVPRODUTO"), Qt::CaseInsensitive))
        query.setParam(QStringLiteral("P_CDNVPRODUTO"),
                       host::parseEditMask(host::session().DBPict(host::kPictProduto)).groupCount());
    if (text.contains(QStringLiteral(":P_CDFILIAL"), Qt::CaseInsensitive)) query.setParam(QStringLiteral("P_CDFILIAL"), branch);
    query.open();
    if (!kit::Pesquisar(dtsPesqProduto, itemMessage(QStringLiteral("PRODUTO")) + QLatin1Char('|') + empty)) return;
    priceListCheckPending = false;
    host::Dataset& p = products();
    if (p.state() == DatasetState::Browse) {
        const int code = productGrid().columnOf(kTree);
        if (code >= 0) productGrid().setColumnButton(code, false);
        p.edit();  // refused: a product row is never changed
        return;
    }
    for (const char* name : {"CDPRODUTO", "CDARVPROD", "NMPRODUTO", "SGUNIDADE"}) {
        const host::Value v = query.field(QString::fromLatin1(name)).value();
        p.field(QString::fromLatin1(name)).setValue(v);
        if (itemEditing()) items().field(QString::fromLatin1(name)).setValue(v);
    }
}

}  // namespace afdesk
