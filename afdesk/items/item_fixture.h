#pragma once
// The "Produtos" tab against the real server: the workspace open on AF 1 of
// the minimal world (one product, one item of 20/03/2024 for the brand
// "00001"; AF of 05/03/2024, business date 15/03/2024), and the moves a buyer
// makes on it.
#include "afdesk/core/workspace/workspace_fixture.h"

#include "host/data/errors.h"
#include "host/library/business_library.h"
#include "platform/library/af_business_library.h"
#include "host/testing/qt_printers.h"
#include "platform/kit/db_grid.h"
#include "platform/kit/test_support.h"

#include <QtWidgets/QApplication>

namespace afdesk::testing {

using platform::server::modules::testing::afNumber;

class ItemTest : public WorkspaceTest {
protected:
    // The product services are the shell's own, over the test database.
    void SetUp() override {
        WorkspaceTest::SetUp();
        host::setBusinessLibrary(std::make_shared<platform::library::AfBusinessLibrary>());
    }
    void TearDown() override {
        WorkspaceTest::TearDown();
        host::setBusinessLibrary(nullptr);
    }

    host::Dataset& products() { return w->state().cdsItemAutf_Produto; }
    host::Dataset& items() { return w->state().cdsItemAutF; }
    host::Dataset& list() { return w->state().cdsServAutoForne; }
    kit::DBGrid* itemGrid() { return w->standardGrid(); }
    kit::DBGrid* productGrid() { return w->state().dbgProdutos; }

    static QDate day(int d, int m = 3) { return QDate(2024, m, d); }
    static host::Value date(const QDate& d) { return host::Value(host::DateTime::fromDate(d)); }

    // The workspace on "Produtos" of an AF, the item grid focused.
    void openOnProducts(int af = 1) {
        openOnAf(af);
        clickTab(WorkspaceTab::Produtos);
        kittest::focus(itemGrid());
    }
    // A new item of the current product, its defaults filled: "Incluir" from the
    // item grid while the AF is browsed, then (the AF being edited) the grid's Insert key.
    void startItem() {
        kittest::focus(itemGrid());
        if (w->toolEnabled(kit::StandardGridScreen::Tool::Incluir)) ASSERT_TRUE(w->press(kit::StandardGridScreen::Tool::Incluir));
        else kittest::press(Qt::Key_Insert);
        kittest::settle();
        ASSERT_EQ(items().state(), host::DatasetState::Insert);
    }
    // Types the item's figures; a null value leaves the field empty.
    void fill(const host::Value& delivery, const QString& brand, const host::Value& quantity, const host::Value& price) {
        items().field(QStringLiteral("DTPROGENTAF")).setValue(delivery);
        items().field(QStringLiteral("CDMARCA")).setAsString(brand);
        items().field(QStringLiteral("QTPROGENTAF")).setValue(quantity);
        items().field(QStringLiteral("VRPREUNIAF")).setValue(price);
    }
    void fillValid(const QDate& delivery = day(25)) { fill(date(delivery), world.brand, host::Value(4.0), host::Value(3.0)); }
    // Posts the item from the grid, as leaving the row does; false when a check refused it.
    bool post() {
        kittest::focus(itemGrid());
        try {
            items().post();
        } catch (const host::Abort&) {
            return false;
        }
        return true;
    }
    // The field of the item grid's current cell.
    QString currentColumn() {
        const host::Field* f = itemGrid()->selectedField();
        return f ? f->name() : QString();
    }
    QStringList errors() { return services->dialogs.errors(); }
    int closeMarker() { return w->state().flags.fechaAFTag; }
};

}  // namespace afdesk::testing
