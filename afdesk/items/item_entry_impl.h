#pragma once
// The item entry's shared state: its scratch tables, lookups, controls and the
// flags its reactions pass to each other. Private to the area's units.
#include "afdesk/core/workspace/workspace_site.h"
#include "afdesk/items/item_checks.h"
#include "afdesk/items/item_entry.h"
#include "afdesk/items/item_grid_rules.h"
#include "afdesk/items/item_queries.h"
#include "afdesk/items/periodicity_cache.h"

#include "host/data/dataset.h"
#include "platform/kit/data_source.h"
#include "platform/kit/db_grid.h"

#include <QtCore/QDate>
#include <optional>

class QKeyEvent;
class QLabel;

namespace kit {
class DBEdit;
class DBMemo;
class DBText;
}  // namespace kit

namespace afdesk {

struct ItemEntry::Impl {
    explicit Impl(WorkspaceSite& site);

    WorkspaceSite& w;
    ItemQueries q;

    // --- Scratch and lookup tables of the area ------------------------------------------
    host::Dataset cdsAuxItemAutF{QStringLiteral("cdsAuxItemAutF")};
    host::Dataset cdsVd_Produto_Marca{QStringLiteral("cdsVd_Produto_Marca")};
    host::Dataset cdsProdExiste{QStringLiteral("cdsProdExiste")};
    host::Dataset cdsPesqMarca{QStringLiteral("cdsPesqMarca")};
    kit::DataSource dtsPesqMarca{&cdsPesqMarca};
    kit::DataSource dtsPesqMarcTodas{&q.qryPesqMarcTodas.result()};
    kit::DataSource dtsPesqProduto{&q.qryPesqProduto.result()};

    // --- Item-level state -----------------------------------------------------------------
    QString rememberedDate;                     // default date of new items; the one date of one-date suppliers
    std::optional<QDate> rememberedSecondDate;  // latest date of the AF's items when a product was added
    bool dateChanged = false;                   // the posted item is new or its date changed
    bool appendFlag = false;                    // Down pressed on a row being inserted
    PeriodicityCache periodicity;
    QString priceUnlock;                        // set by the best-price search
    bool purchaseRequestAnswer = false;
    bool priceListCheckPending = false;         // the price list's validity check waits for the post

    // --- Controls ------------------------------------------------------------------------
    kit::DBGrid* dbgProdutos = nullptr;
    kit::DBMemo* dbmObservacao = nullptr;  // the item's observation, on its lower tab
    // "Entrega / Baixa Manual"'s boxes.
    kit::DBEdit* dbeQTEFETENTRAF = nullptr;
    QLabel* lblQtdeNaoEntregue = nullptr;
    kit::DBEdit* dbeCALCQTEFET = nullptr;
    QLabel* lblTotalEntradas = nullptr;
    kit::DBEdit* dbeDTEFETENTAF = nullptr;
    kit::DBText* dbtOperBaixa = nullptr;

    // --- Helpers ----------------------------------------------------------------------------
    host::Dataset& list() { return w.dataset(AfPart::List); }
    host::Dataset& header() { return w.dataset(AfPart::Header); }
    host::Dataset& products() { return w.dataset(AfPart::ItemProducts); }
    host::Dataset& items() { return w.dataset(AfPart::Items); }
    host::Dataset& taxes() { return w.dataset(AfPart::Taxes); }
    kit::DBGrid& itemGrid() { return w.itemGrid(); }
    kit::DBGrid& productGrid() { return *dbgProdutos; }
    kit::DBMemo& observationMemo() { return *dbmObservacao; }

    bool itemsBusy() { return items().tag() == 99; }
    bool itemEditing() { return items().editing(); }
    bool itemInserting() { return items().state() == host::DatasetState::Insert; }
    bool productEditing() { return products().editing(); }
    bool productInserting() { return products().state() == host::DatasetState::Insert; }
    bool onProdutosTab() const { return w.isActiveTab(WorkspaceTab::Produtos); }
    bool focusIn(const QWidget* control) const;
    bool itemGridFocused() const;
    bool productGridFocused() const;
    bool memoFocused() const;

    QString listText(const char* field);
    QString headerText(const char* field);
    QString itemText(const char* field);
    // A setting of the destination branch: the branch parameters, else the branch list.
    QString branchSetting(const char* field);
    // The current item's and list row's facts for the grid rules.
    ItemRowFacts rowFacts();

    // Shows a refused check: its message, the focus on its field (the tab
    // shown first), and abandons the running operation.
    [[noreturn]] void refuse(const ItemRefusal& refusal);
    void check(const ItemCheck& result) {
        if (result) refuse(*result);
    }
    // Focuses an item field in the grid, or the control that edits it elsewhere.
    void focusItemField(const QString& field);
    void focusProductCode();
    static void moveToColumn(kit::DBGrid& grid, const QString& field);

    // Copies the items' rows (all of them, not only the shown product's) into a scratch table.
    void copyItemsInto(host::Dataset& target);
    // The supplier needs one AF per delivery date (FORNECEDOR.IDGERAFDTENT = "S").
    bool supplierNeedsOneDate();

    // --- Validators (item_validators.cpp) -----------------------------------------------
    void vd_DataEntr(bool required);
    void Vd_DataSugerida();
    void vd_CDPRODUTO(bool required);
    void vd_CDMARCA(bool required);
    void vd_CDSEGMARCA();
    void vd_Quantidade_Item(bool required);
    void vd_PrecoUnit();
    void vd_Percentual_Desc(bool required);
    void vd_Quant_Entr();
    void VdLimiteDiasAlteraAF();

    // --- Item events (item_events.cpp) -------------------------------------------------
    void bindItemEvents();
    void refreshIncidenceCache();
    void itemBeforeInsert();
    void itemAfterInsert();
    void itemBeforeEdit();
    void itemBeforePost();
    void itemAfterPost();
    void itemAfterCancel();
    void itemBeforeDelete();
    void itemAfterDelete();
    void filterTaxesToItem();
    std::optional<QDate> branchToday();  // DTATUAL of the destination branch
    void locatePostedItem(const QString& product, const QVariant& date, const QString& brand);

    // What later areas fill in, each called from its step.
    void IncideProd_AF();
    void Corrige_Encargo(const QString& dateText);
    void Baixa_AF();
    void Baixa_AF_Saida();
    void GravaMovOpAF();
    void Vd_Justificativa();
    void Vd_ListaPreco();
    void bestPriceOnColumnExit(ItemColumn column);
    void loadChargesIfNeeded();
    void addChargeDates();
    void dropUnusedChargeDates();
    void keepDeletedItemForLog();

    // --- Products (product_events.cpp) ------------------------------------------------
    void bindProductEvents();
    void bindProductGrid();
    void productBeforeInsert();
    void productAfterPost();
    void productBeforeDelete();
    void productAfterDelete();
    void productLookup();
    void applyProductState();
    void followCurrentProduct();
    void productBaixarRule();
    void productColumnExit();
    bool productKeyDown(QKeyEvent* e);

    // --- Item grid (item_grid.cpp) --------------------------------------------------------
    void bindItemGrid();
    ItemColumn columnAt(int column);
    ItemColumn currentColumn();
    void itemColumnEnter();
    void itemColumnExit(ItemColumn column);
    bool itemKeyDown(QKeyEvent* e);
    void drawItemCell(kit::GridCell& cell);
    void brandLookup(bool second);
    void reasonBox();
    void applyScrollRules();
    void applyPriceLock();
    void applyPriceLock(const ItemRowFacts& f);

    // --- Lower tabs (item_lower_tabs.cpp) ---------------------------------------------
    void buildLowerTabs();
};

}  // namespace afdesk
