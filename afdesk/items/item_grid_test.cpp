// The item grid on "Produtos": how its coded cells are drawn, the keys it
// discards, the discount arithmetic on leaving a column, the brand lookup and
// the reason box.
#include "afdesk/items/item_fixture.h"

#include "host/services/dialog_service.h"
#include "platform/kit/masked_line_edit.h"

#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

namespace afdesk::testing {
namespace {

class ItemGridTest : public ItemTest {
protected:
    // The text the grid draws in a column of the current row.
    QString drawn(const char* field) {
        kit::GridCell cell;
        cell.dataset = &items();
        cell.row = items().currentViewRow();
        cell.field = &items().field(QString::fromLatin1(field));
        cell.text = items().displayTextAt(cell.row, cell.field->index());
        itemGrid()->onDrawColumnCell(cell);
        return cell.text;
    }
    void gotoColumn(const char* field) {
        const int column = itemGrid()->columnOf(QString::fromLatin1(field));
        ASSERT_GE(column, 0) << field;
        itemGrid()->setCurrentColumn(column);
    }
    // Types one character into the current cell; true when the grid took it.
    bool typeInto(const char* field, const QString& ch) {
        gotoColumn(field);
        kittest::focus(itemGrid());
        const QString before = items().field(QString::fromLatin1(field)).text();
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, ch);
        const bool swallowed = itemGrid()->onKeyDown(&press);
        return !swallowed;
    }
};

TEST_P(ItemGridTest, CodedCellsAreDrawnAsTheBuyerReadsThem) {
    sql(QStringLiteral("UPDATE ITEMAUTF SET IDBAIXITMAF = '3', IDBAIXITMFUTURA = 'X', IDTPLANITEAF = 'A', "
                       "VRPERDESAF = 5, QTPROGENTAF = 1234.5, IDMOTPRESCAF = '1000000000'"));
    openOnProducts();
    EXPECT_EQ(drawn("CDMARCA"), QStringLiteral("Marca Um"));
    EXPECT_EQ(drawn("QTPROGENTAF"), QStringLiteral("1.234,500"));
    EXPECT_EQ(drawn("VRPREUNIAF"), QStringLiteral("12,50000"));
    EXPECT_EQ(drawn("VRPERDESAF"), QStringLiteral("5,00 %"));
    EXPECT_EQ(drawn("IDBAIXITMAF"), QStringLiteral("Baixa Manual"));
    EXPECT_EQ(drawn("IDTPLANITEAF"), QStringLiteral("Automática"));
    EXPECT_EQ(drawn("IDBAIXITMFUTURA"), QStringLiteral("X"));
    EXPECT_EQ(drawn("IDMOTPRESCAF"), QString());
    EXPECT_EQ(drawn("TOTAL"), QStringLiteral("15.431,25000"));  // quantity × price, whatever the discount
}

TEST_P(ItemGridTest, TheDiscountsPercentageAndValueFollowEachOtherUnrounded) {
    openOnProducts();
    kittest::focus(itemGrid());
    items().edit();
    items().field(QStringLiteral("QTPROGENTAF")).setAsFloat(10);
    items().field(QStringLiteral("VRPREUNIAF")).setAsFloat(3);
    items().field(QStringLiteral("VRPERDESAF")).setAsFloat(10);
    gotoColumn("VRPERDESAF");
    gotoColumn("VRDESCITMAF");  // leaving the percentage
    EXPECT_DOUBLE_EQ(items().field(QStringLiteral("VRDESCITMAF")).asFloat(), 3.0);
    items().field(QStringLiteral("VRDESCITMAF")).setAsFloat(6);
    gotoColumn("CDSEGMARCA");  // leaving the value
    EXPECT_DOUBLE_EQ(items().field(QStringLiteral("VRPERDESAF")).asFloat(), 20.0);
    items().field(QStringLiteral("VRDESCITMAF")).setAsFloat(1);
    gotoColumn("VRDESCITMAF");
    gotoColumn("CDSEGMARCA");
    EXPECT_DOUBLE_EQ(items().field(QStringLiteral("VRPERDESAF")).asFloat(), 100.0 / 30.0);  // no rounding
    // A gross of nothing leaves nothing to derive from.
    items().field(QStringLiteral("VRPREUNIAF")).setAsFloat(0);
    gotoColumn("VRPREUNIAF");
    gotoColumn("TOTAL");
    EXPECT_DOUBLE_EQ(items().field(QStringLiteral("VRDESCITMAF")).asFloat(), 0.0);
    items().cancel();
}

TEST_P(ItemGridTest, SignsAndExponentsAreNeverTypedAndAnAutomaticAfTakesOnlyTheDate) {
    openOnProducts();
    for (const char* ch : {"-", "+", "e", "E"}) EXPECT_FALSE(typeInto("QTPROGENTAF", QString::fromLatin1(ch))) << ch;
    EXPECT_TRUE(typeInto("QTPROGENTAF", QStringLiteral("5")));
    EXPECT_FALSE(typeInto("IDTPLANITEAF", QStringLiteral("M")));

    // ALAF held by a group the buyer is not in: of an automatic AF, only the date.
    sql(QStringLiteral("UPDATE AUTOFORNE SET IDTIPOLANCAF = 'A'"));
    sql(QStringLiteral("INSERT INTO GRUPOPER (CDGRUPOPER, NMGRUPOPER) VALUES ('02', 'Gerentes')"));
    sql(QStringLiteral("INSERT INTO AUTGRUPOP (CDGRUPOPER, IDAUTGRUPOP) VALUES ('02', 'ALAF')"));
    sql(QStringLiteral("INSERT INTO OPERGRUPOP (CDGRUPOPER, CDOPERADOR) VALUES ('02', '%1')").arg(world.operatorCode));
    discardWorkspace();
    openOnProducts();
    EXPECT_FALSE(typeInto("QTPROGENTAF", QStringLiteral("5")));
    EXPECT_FALSE(typeInto("VRPREUNIAF", QStringLiteral("5")));
    EXPECT_TRUE(typeInto("DTPROGENTAF", QStringLiteral("2")));
}

TEST_P(ItemGridTest, ASettledItemTakesNoKey) {
    sql(QStringLiteral("UPDATE ITEMAUTF SET IDBAIXITMAF = '1'"));
    openOnProducts();
    EXPECT_FALSE(typeInto("QTPROGENTAF", QStringLiteral("5")));
    EXPECT_FALSE(typeInto("DTPROGENTAF", QStringLiteral("2")));
}

TEST_P(ItemGridTest, TheBrandLookupOffersTheProductsBrandsOrEveryBrand) {
    sql(QStringLiteral("INSERT INTO MARCA (CDMARCA, NMMARCA) VALUES ('00002', 'Marca Dois')"));
    sql(QStringLiteral("INSERT INTO MARCPROD (CDPRODUTO, CDMARCA, IDQUALIMARC) VALUES ('%1', '00002', 'S')").arg(world.product));
    openOnProducts();
    startItem();
    services->dialogs.choose({QStringLiteral("1")},  // the rows are offered by position
                             QStringLiteral("Marca"));
    itemGrid()->onEditButtonClick(itemGrid()->columnOf(QStringLiteral("CDMARCA")));
    EXPECT_EQ(items().field(QStringLiteral("CDMARCA")).asString(), QStringLiteral("00002"));
    EXPECT_EQ(items().field(QStringLiteral("NMMARCA")).asString(), QStringLiteral("Marca Dois"));
    ASSERT_EQ(services->dialogs.pickLists().size(), 1u);
    EXPECT_EQ(services->dialogs.pickLists()[0].rows.size(), 1u);  // only the product's brand
    EXPECT_EQ(services->dialogs.pickLists()[0].emptyText, QStringLiteral("Não há marca cadastrada para o produto informado."));
    items().cancel();

    // A branch that takes products without brand offers every brand.
    sql(QStringLiteral("UPDATE PARASUPRI SET IDPROSEMMAR = 'S'"));
    discardWorkspace();
    openOnProducts();
    startItem();
    services->dialogs.clearShown();
    services->dialogs.choose({QStringLiteral("1")}, QStringLiteral("Marca"));
    itemGrid()->onEditButtonClick(itemGrid()->columnOf(QStringLiteral("CDSEGMARCA")));
    EXPECT_EQ(items().field(QStringLiteral("CDSEGMARCA")).asString(), QStringLiteral("00001"));
    ASSERT_EQ(services->dialogs.pickLists().size(), 1u);
    EXPECT_EQ(services->dialogs.pickLists()[0].rows.size(), 2u);
    EXPECT_EQ(services->dialogs.pickLists()[0].emptyText, QStringLiteral("Não há marca cadastrada."));
}

TEST_P(ItemGridTest, TheReasonButtonSaysHowTheItemGotItsBrandAndPrice) {
    struct Case {
        const char* name;
        QString assignments;
        QString shown;
    } cases[] = {
        {"typed by hand", QStringLiteral("IDMOTPRESCAF = NULL"), QStringLiteral("Tipo de lançamento manual.")},
        {"from the price list, then altered", QStringLiteral("IDMOTPRESCAF = '1000100000', IDTIPOLANITM = 'M', NRLISTAITAF = '77'"),
         QStringLiteral("Escolhido por Produto Preferencial.\nEscolhido da Lista de Preços.\nCotação: \nLista de preços: "
                        "77\nObs.: Item alterado manualmente.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sql(QStringLiteral("UPDATE ITEMAUTF SET ") + c.assignments);
        if (w) discardWorkspace();
        openOnProducts();
        services->dialogs.clearShown();
        itemGrid()->onEditButtonClick(itemGrid()->columnOf(QStringLiteral("IDMOTPRESCAF")));
        EXPECT_EQ(services->dialogs.messages(), QStringList{c.shown});
    }
}

TEST_P(ItemGridTest, LeavingTheTaxesTabPostsTheTaxBeingTyped) {
    openOnProducts();
    QTabWidget* lower = w->state().pgcProdutos;
    lower->setCurrentIndex(int(ProdutosTab::Imposto));
    host::Dataset& taxes = w->state().cdsImpostoAF;
    ASSERT_FALSE(taxes.isEmpty());
    taxes.edit();
    taxes.field(QStringLiteral("VRALIQITMAF")).setAsFloat(12);
    QTabBar* bar = lower->tabBar();
    ASSERT_TRUE(bar->isTabEnabled(int(ProdutosTab::Observacao)));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(int(ProdutosTab::Observacao)).center());
    kittest::settle();
    EXPECT_TRUE(errors().isEmpty()) << errors().join("; ").toStdString();
    EXPECT_EQ(lower->currentIndex(), int(ProdutosTab::Observacao));
    EXPECT_EQ(taxes.state(), host::DatasetState::Browse);
    EXPECT_DOUBLE_EQ(taxes.field(QStringLiteral("VRALIQITMAF")).asFloat(), 12);
}

AFDB_INSTANTIATE_ON_ENGINES(ItemGridTest);

}  // namespace
}  // namespace afdesk::testing
