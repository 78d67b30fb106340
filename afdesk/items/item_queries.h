#pragma once
// The lookups of item entry, run on the host's read-only connection.
#include "host/lookup/lookup_query.h"

namespace afdesk {

struct ItemQueries {
    ItemQueries();

    host::LookupQuery qryFornec{QStringLiteral("qryFornec")};                // one date per AF (IDGERAFDTENT)
    host::LookupQuery qryFornecedor{QStringLiteral("qryFornecedor")};        // the supplier's discount
    host::LookupQuery qryProduto{QStringLiteral("qryProduto")};              // the typed product
    host::LookupQuery qryFilialOL{QStringLiteral("qryFilialOL")};            // the branch's function
    host::LookupQuery qryProdComp{QStringLiteral("qryProdComp")};            // the buyer's products
    host::LookupQuery qryProdNCmp{QStringLiteral("qryProdNCmp")};            // not bought for the branch
    host::LookupQuery qryProdEst{QStringLiteral("qryProdEst")};              // stock products
    host::LookupQuery qryVerMarca{QStringLiteral("qryVerMarca")};            // the brand exists
    host::LookupQuery qryMarca{QStringLiteral("qryMarca")};                  // the brand's name
    host::LookupQuery qryPesqMarcTodas{QStringLiteral("qryPesqMarcTodas")};  // every brand
    host::LookupQuery qryPesqProduto{QStringLiteral("qryPesqProduto")};      // the product lookup

    // The product query by the general settings: only products active in the branch, or every one.
    void chooseProductQuery(bool activeInBranch);
};

}  // namespace afdesk
