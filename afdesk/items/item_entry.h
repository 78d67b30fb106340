#pragma once
// The "Produtos" tab's area: the AF's products and items. It sees the
// workspace only as a WorkspaceSite; it adds its reactions to the products'
// and items' datasets and grids, builds the controls of the lower tabs and
// keeps the item-level state (remembered dates, periodicity cache, append
// flag, the purchase-request answer). The toolbar reaches it through the
// operations below.
#include <QtCore/QString>
#include <memory>

class QWidget;

namespace kit {
class DBGrid;
class DBMemo;
}  // namespace kit

namespace afdesk {

class WorkspaceSite;

// The items' filter to one product ("[CDPRODUTO]='0000000001'").
QString productFilter(const QString& product);

class ItemEntry {
public:
    explicit ItemEntry(WorkspaceSite& site);
    ~ItemEntry();
    ItemEntry(const ItemEntry&) = delete;
    ItemEntry& operator=(const ItemEntry&) = delete;

    // The area's controls, each built on the place the workspace gives it.
    kit::DBGrid* createProductGrid(QWidget* parent);
    kit::DBMemo* createObservationMemo(QWidget* page);
    // Once the item grid and the lower tabs exist: their controls and handlers.
    void buildControls();
    // Adds the area's reactions; once the datasets are defined.
    void bindEvents();

    // Shows the items of the current product (all of them while there is none).
    void followProduct();
    // "Produtos" shown: the product row's handling runs; `startProduct` (a new
    // AF being completed) inserts its first product when it has none.
    void shown(bool startProduct);

    // --- The tools on "Produtos" ----------------------------------------------------------
    void insertProduct();  // "Incluir" with the focus in the product grid
    void insertItem();     // "Incluir" elsewhere on the tab
    // "Alterar": the current item in edit, its quantity (or the delivered quantity) to type.
    void editItem();
    void deleteProduct();  // "Excluir" from the product grid, after the question
    void deleteItem();     // "Excluir" elsewhere, after the question

    // --- What saving and the other areas ask ---------------------------------------------
    // One delivery date per AF for the suppliers that need it (only on "Produtos").
    void Vd_DataEntrega();
    // The AF's items present: a first product or item is entered so its checks speak.
    void vd_Af_Sem_Item();
    // "Incluir" starts a new AF: the supplier's served dates are asked again.
    void clearPeriodicityCache();
    // The user's answer to the purchase-request question of the last quantity change.
    bool purchaseRequestAnswer() const;
    // The text that unlocks a reasoned item's brand and price (set by the best-price search).
    void setPriceUnlock(const QString& text);

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

}  // namespace afdesk
