/*
 * Supplies the shared customer and supplier datasets and ties the names of the master-data windows
 * to the factories that build them. PartnerDataSet prefers the dataset of an installed provider
 * and otherwise keeps one of its own per PartnerKind; either way the dataset gets its update
 * table, key and partner rules before it is handed out. The rules receive a function that finds
 * the category for a new row, first from SetNewPartnerCategory and then from the open partner
 * list. RegisterMasterDataWindows passes factories, so a window named there is built when its
 * factory runs.
 */
#include "masterdata/MasterDataWindows.h"
#include "masterdata/BaseData_Partners_Rules.h"
#include "masterdata/Manu_DisplaySet_DocuUnt.h"
#include "masterdata/Choice_SelProductFrm.h"
#include "masterdata/BaseData_Partners.h"
#include "masterdata/BaseData_InfoSetFrm.h"
#include "masterdata/BaseData_BaseSetEdtFrm.h"
#include "masterdata/BaseData_ShareDep_DocuFrm.h"
#include "masterdata/BaseData_PayConditionFrm.h"
#include "masterdata/MasterDataPickers.h"
#include "masterdata/BaseData_Goods_DocuUnt.h"
#include "masterdata/BaseData_GoodsInfo_ListRepUnt.h"
#include "masterdata/BaseData_OptionalProviderUnt.h"
#include "masterdata/BaseData_GoodsAssortPowerControl_ListRepUnt.h"
#include "core/Edition.h"
#include "masterdata/Choice_Product.h"
#include "masterdata/BaseData_CommonUseStandards_ListFrm.h"
#include "masterdata/BaseData_KnifeModel.h"
#include "masterdata/BaseData_TechnicsManage.h"
#include "masterdata/Syst_CustomerPower_DocuUnt.h"
#include "masterdata/BaseData_Staff.h"
#include "masterdata/Syst_DailyStyleEdtFrm.h"

#include "core/CommonSql.h"
#include "core/WindowRegistry.h"
#include "platform/data/Query.h"
#include "masterdata/PartnerNewCategory.h"

#include <QPointer>
#include <map>

namespace partners {

namespace {
std::function<db::Query *(PartnerKind)> g_provider;
// A QPointer turns null when its dataset is destroyed elsewhere, so PartnerDataSet notices and
// creates a new one instead of handing out a dead pointer.
std::map<PartnerKind, QPointer<db::Query>> g_own;
// Remembers which dataset of each kind already carries the rules, so that repeated calls do not
// install the handlers again. Once that dataset is destroyed the entry is null and its successor
// gets the rules.
std::map<PartnerKind, QPointer<db::Query>> g_withRules;

std::map<PartnerKind, std::pair<QString, QString>> g_pickedCategory;

// The category a picker chose, else the one selected in the open list of this kind, gives a new
// row its category.
std::pair<QString, QString> selectedCategoryOf(PartnerKind kind)
{
    // An entry whose first part is empty counts as no choice and falls through to the open list.
    // With no list open either, the result is a pair of empty strings.
    if (const auto it = g_pickedCategory.find(kind); it != g_pickedCategory.end() && !it->second.first.isEmpty())
        return it->second;
    if (TPartnerListFrm *list = TPartnerListFrm::openList(kind))
        return list->selectedCategory();
    return {};
}
} // namespace

// The choice stays in force for this kind until another call replaces it. A pair with an empty
// first part hands the decision back to the open list.
void SetNewPartnerCategory(PartnerKind kind, const std::pair<QString, QString> &category)
{
    g_pickedCategory[kind] = category;
}

void SetPartnerDataSetProvider(std::function<db::Query *(PartnerKind)> provider)
{
    g_provider = std::move(provider);
}

db::Query *PartnerDataSet(PartnerKind kind)
{
    db::Query *q = g_provider ? g_provider(kind) : nullptr;
    if (!q) {
        auto &own = g_own[kind];
        // A dataset stays bound to the connection it was made with. When the common connection has
        // changed, the old dataset is deleted here, so ask PartnerDataSet again rather than
        // keeping its pointer.
        if (!own || own->connection() != CommonConnection()) {
            delete own.data();
            own = new db::Query(CommonConnection(), partners::AllPartnersSql(kind));
            own->setObjectName(kind == PartnerKind::Customer ? QStringLiteral("CustomerQry") : QStringLiteral("SupplyQry"));
        }
        q = own;
    }
    if (g_withRules[kind] != q) {
        // Set on a provider's dataset as well, so that both sources write to the same table and
        // find rows by the same key.
        q->setUpdateTable(kind == PartnerKind::Customer ? QStringLiteral("Customer") : QStringLiteral("Supply"));
        q->setKeyFields({kind == PartnerKind::Customer ? QStringLiteral("fstrCustomerID") : QStringLiteral("fstrSupplyID")});
        if (kind == PartnerKind::Customer)
            InstallCustomerRules(*q, [] { return selectedCategoryOf(PartnerKind::Customer); });
        else
            InstallSupplierRules(*q, [] { return selectedCategoryOf(PartnerKind::Supplier); });
        g_withRules[kind] = q;
    }
    return q;
}

} // namespace partners

void RegisterMasterDataWindows()
{
    RegisterWindow(QStringLiteral("TBaseData_CustomerCard_ListRepFrm"), WindowKind::List,
                   [] { return new TBaseData_CustomerCard_ListRepFrm; });
    RegisterWindow(QStringLiteral("TBaseData_SupplierInformation_ListFrm"), WindowKind::List,
                   [] { return new TBaseData_SupplierInformation_ListFrm; });
    RegisterWindow(QStringLiteral("TBaseData_CustomerCard_DocuFrm"), WindowKind::Edit,
                   [] { return new TBaseData_CustomerCard_DocuFrm; });
    RegisterWindow(QStringLiteral("TBaseData_SupplierCard_DocuFrm"), WindowKind::Edit,
                   [] { return new TBaseData_SupplierCard_DocuFrm; });
    RegisterWindow(QStringLiteral("TBaseData_GoodsInfo_ListRepFrm"), WindowKind::List,
                   [] { return new TBaseData_GoodsInfo_ListRepFrm; });
    RegisterWindow(QStringLiteral("TBaseData_Goods_DocuFrm"), WindowKind::Edit, [] { return new TBaseData_Goods_DocuFrm; });
    RegisterWindow(QStringLiteral("TBaseData_PayConditionFrm"), WindowKind::Edit, [] { return new TBaseData_PayConditionFrm; });
    RegisterWindow(QStringLiteral("TBaseData_OptionalProviderFrm"), WindowKind::Edit,
                   [] { return new TBaseData_OptionalProviderFrm; });
    // In the simple edition this name stays unregistered.
    if (!IsSimpleEdition())
        RegisterWindow(QStringLiteral("TBaseData_GoodsAssortPowerControl_ListRepFrm"), WindowKind::List, [] {
            auto *w = new TBaseData_GoodsAssortPowerControl_ListRepFrm;
            // Qt deletes this window once it closes, so a pointer to it must not be used after
            // that.
            w->setAttribute(Qt::WA_DeleteOnClose);
            return w;
        });
    RegisterMasterDataPickers();
    RegisterMaterialPickers();
    RegisterPrintedItemWindows();
    RegisterWindow(QStringLiteral("TBaseData_CommonUseStandards_ListFrm"), WindowKind::List,
                   [] { return new TBaseData_CommonUseStandards_ListFrm; });
    // EnsureInfoSetForm decides which instance the registry gets; the form is not constructed
    // here.
    RegisterWindow(QStringLiteral("TBaseData_InfoSetFrm"), WindowKind::Edit, [] { return EnsureInfoSetForm(); });
    RegisterWindow(QStringLiteral("TBaseData_BaseSetEdtFrm"), WindowKind::Edit, [] { return new TBaseData_BaseSetEdtFrm; });
    RegisterWindow(QStringLiteral("TBaseData_ShareDep_DocuFrm"), WindowKind::Edit, [] { return new TBaseData_ShareDep_DocuFrm; });
    RegisterTechnicsWindows();
    RegisterCustomerPowerWindow();
    RegisterStaffWindows();
    RegisterDailyStyleWindow();
    RegisterDieWindows();
    RegisterWindow(QStringLiteral("TManu_DisplaySet_DocuFrm"), WindowKind::Edit, [] { return new TManu_DisplaySet_DocuFrm; });
}
