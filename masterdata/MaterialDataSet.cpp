/*
 * Hands out the material dataset that the windows share and answers the card's two price look-ups.
 * MaterialDataSet takes the provider's dataset or creates its own, then sets table, key and rules
 * once per dataset. Price sources that are installed take precedence over the ordinary look-ups.
 */
#include "masterdata/MaterialDataSet.h"
#include "core/CommonSql.h"
#include "masterdata/BaseData_GoodsInfo_ListRepUnt.h"
#include "masterdata/MaterialRules.h"
#include "masterdata/PriceStockLookups.h"
#include "platform/data/Query.h"
#include <QPointer>

// ---- the shared dataset ----

namespace materials {

namespace {
std::function<db::Query *()> g_provider;
QPointer<db::Query> g_own;
QPointer<db::Query> g_withRules;
PriceSource g_quotationPrice, g_costPrice;

} // namespace

void SetMaterialDataSetProvider(std::function<db::Query *()> provider)
{
    g_provider = std::move(provider);
}

db::Query *MaterialDataSet()
{
    db::Query *q = g_provider ? g_provider() : nullptr;
    if (!q) {
        // Also true after the dataset was destroyed elsewhere, because the QPointer is then null;
        // deleting a null pointer does nothing.
        if (!g_own || g_own->connection() != CommonConnection()) {
            delete g_own.data();
            g_own = new db::Query(CommonConnection(), MaterialsSql());
            g_own->setObjectName(QStringLiteral("ProductQry"));
        }
        q = g_own;
    }
    if (g_withRules != q) {
        q->setUpdateTable(QStringLiteral("Product"));
        q->setKeyFields({QStringLiteral("fstrProductID")});
        // The category is passed as a function because it is read at each insert: the selection in
        // the open list may have changed since the rules were installed.
        InstallMaterialRules(*q, [] {
            if (TBaseData_GoodsInfo_ListRepFrm *list = TBaseData_GoodsInfo_ListRepFrm::openList())
                return list->selectedCategory();
            return std::pair<QString, QString>{};
        });
        g_withRules = q;
    }
    return q;
}

void SetMaterialPriceSources(PriceSource quotationPrice, PriceSource costPrice)
{
    g_quotationPrice = std::move(quotationPrice);
    g_costPrice = std::move(costPrice);
}

double QuotationPriceOf(const QString &id)
{
    return g_quotationPrice ? g_quotationPrice(id) : GetMaterialPrice(id);
}

double CostPriceOf(const QString &id)
{
    return g_costPrice ? g_costPrice(id) : GetMaterialCostPrice(id);
}

} // namespace materials
