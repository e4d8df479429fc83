/*
 * Maps a partner kind to its settings and assembles the SQL text that the cards and lists run.
 * Config and dropDowns each build a customer and a supplier variant once, on first use, and hand
 * out const references, so callers share one copy. The other functions return statement text only;
 * running it and binding :id or :p is left to the caller. The tables are positional initialisers,
 * so their values must follow the member order in the header.
 */
#include "masterdata/BaseData_Partners_Rules.h"

namespace partners {

const PartnerConfig &Config(PartnerKind kind)
{
    // The empty {} is parentNameField: customers list their group through fstrCustomerParentID,
    // while suppliers have fstrSupplyParentName for it. Without that placeholder, "customersort"
    // and the strings after it would each land one member too early.
    static const PartnerConfig customer{
        "TBaseData_CustomerCard_DocuFrm", "客户卡片", "TBaseData_CustomerCard_ListRepFrm", "客户卡片", "Customer",
        "fstrCustomerID", "fstrCustomerName", "fstrCustomerParentID", {}, "customersort", "customersortid",
        "customersortname", "customersortdh",
        "fstrCustomerAddressName",
        {{"fstrCustomerID", "客户代码"}, {"fstrCustomerName", "客户名称"}, {"fstrCustomerContactName", "联系人"},
         {"fstOfficePhotoNumber", "电话"}, {"fstShoujiNumber", "手机号码"}, {"fstrCustomerAddressName", "地址"},
         {"Fstr1", "客户类型"}, {"fstrProperty1", "客户属性"}, {"fstrobligate2", "销售人员"},
         {"fstrCustomerParentID", "客户组"}, {"fstrPaymentCondition", "付款条件"}, {"fstr7", "客户状态"},
         {"fstr10", "发货方式"}}};
    static const PartnerConfig supplier{
        "TBaseData_SupplierCard_DocuFrm", "供应商卡片", "TBaseData_SupplierInformation_ListFrm", "供应商信息", "Supply",
        "fstrSupplyID", "fstrSupplyName", "fstrSupplyParentID", "fstrSupplyParentName", "supplysort", "supplysortid",
        "supplysortname", "supplysortdh",
        "fstrSupplyAddressName",
        {{"fstrSupplyID", "供应商代码"}, {"fstrSupplyName", "供应商名称"}, {"fstrSupplyContactName", "联系人"},
         {"fstrlxrtel1", "电话"}, {"fstrRepresentative", "手机"}, {"fstrCgName", "采购人员"},
         {"fstrSupplyParentName", "供应商组"}, {"fstrPaymentCondition", "付款条件"}}};
    // Any kind other than Customer gets the supplier settings, so a further kind needs its own
    // branch here and in dropDowns.
    return kind == PartnerKind::Customer ? customer : supplier;
}


const InfoTable kCurrencyTable{"Bbtype", "币别设置", "名称", "fstrBbName", "汇率", "fdblHl", "fstrBbCode"};
// The column order is tied to the writes lists below: PCName, PCDate, Pcfashion and fdbl1 go by
// position to the fields named there.
const QString kPaySql = QStringLiteral("select PCName, PCDate, Pcfashion, fdbl1 from PaymentCondition "
                                       "where fstr1 = '付款' order by PCDate");

// Columns and writes pair up by position. For the customer's tax group, fstr1 goes to
// fstrCWTaxGroup, the empty name skips fstrRevenueName, fdblRevenueRate goes to fdbl5, and
// fstrRevenueID has no target.
const QList<DropDown> &dropDowns(PartnerKind kind)
{
    // With list set, as for fstr7, the sql member holds the choices themselves, separated by
    // commas, and not a statement. The payment condition's simpleWrites has an empty third name,
    // so the simple edition leaves Fstrfymc alone.
    static const QList<DropDown> customer{
        {"fstrBbtype", "select fstrBbName, fstrBbDh from Bbtype order by fstrBbCode", {}, {"fstrBbtype"}, {}, false,
         kCurrencyTable},
        {"fstrCustomerContactName",
         "select FstrLMName, fstrTelOne, fstrTelTwo, fstrMobile, fstrEmail, fstrFax from LinkManInfo "
         "where FstrLMName <> '' and trim(fstrCustomerID) = :code order by fintOrder",
         {},
         {"fstrCustomerContactName", "fstOfficePhotoNumber", "fstOfficePhoneNumber2", "fstShoujiNumber",
          "fstrCustomerEmail", "fstrFxNumber"}},
        {"fstrFaMan",
         "select FstrLMName, fintOrder from LinkManInfo where FstrLMName <> '' and trim(fstrCustomerID) = :code "
         "order by fintOrder",
         {},
         {"fstrFaMan"}},
        {"Fstrobligate2", "select fstrManName, fstrManCode from Sale_SaleMan order by fstrManCode", {},
         {"Fstrobligate2", "Fstrobligate1"}, {}, false,
         {"Sale_SaleMan", "销售人员", "名称", "fstrManName", "", "", "fstrManCode", 4}},
        {"fstrProperty1", "select fstrKhSxName from Base_CusSx order by FstrKhSxid", {}, {"fstrProperty1"}, {}, false,
         {"Base_CusSx", "客户属性", "名称", "fstrKhSxName", "", "", "FstrKhSxid"}},
        {"fstr10", "select distinct fstr10 from Customer where coalesce(fstr10, '') <> '' order by fstr10",
         "select fstrDeliverName from DeliverGood order by fstrDeliverId", {"fstr10"}, {}, false,
         {"DeliverGood", "交货方式", "名称", "fstrDeliverName", "", "", "fstrDeliverId"}},
        {"fstrPaymentCondition", kPaySql, {}, {"fstrPaymentCondition", "fintDate", "Fstrfymc", "fdbl4"},
         {"fstrPaymentCondition", "fintDate", "", "fdbl4"}, true, {}, true},
        {"fstrCWTaxGroup",
         "select fstr1, fstrRevenueName, fdblRevenueRate, fstrRevenueID from RevenueCode "
         "where trim(fstrRevenueType) = '销项税' order by fstrRevenueID",
         {},
         {"fstrCWTaxGroup", "", "fdbl5"},
         {},
         false,
         {},
         false,
         false,
         true},
        {"fstr7", "客户,潜在客户", {}, {"fstr7"}, {}, false, {}, false, true},
        {"Fstr1", {}, {}, {"Fstr1"}, {}, false, {}, false, true},
    };
    // The shared payment statement lands in other fields here: PCDate goes to fdbl4 and fdbl1 to
    // fdbl5, whereas a customer keeps PCDate in fintDate and fdbl1 in fdbl4. The tax group spells
    // out its trailing defaults only to reach width, 120 instead of 200.
    static const QList<DropDown> supplier{
        {"fstrhb", "select fstrBbName, fstrBbDh from Bbtype order by fstrBbCode", {}, {"fstrhb"}, {}, false,
         kCurrencyTable},
        {"fstrCgName", "select fstrClerkName, fstrClerkID from clerkinfo order by fstrClerkID", {},
         {"fstrCgName", "fstrCgid"}, {}, false,
         {"ClerkInfo", "采购人员", "名称", "fstrClerkName", "部门", "fstrDepart", "fstrClerkID"}},
        {"fstrSupplyContactName",
         "select FstrLMName, fstrTelOne, fstrFax, fstrMobile, fstrTelTwo, fstrEmail from SupplyLMInfo "
         "where FstrLMName <> '' and trim(fstrSupplyID) = :code order by fintOrder",
         {},
         {"fstrSupplyContactName", "fstrlxrtel1", "fstrFaxNumber", "fstrRepresentative", "fstrLxrTel",
          "fstrSupplyEmail"}},
        {"fstrPaymentCondition", kPaySql, {}, {"fstrPaymentCondition", "fdbl4", "fstrPayDate", "fdbl5"}, {}, true, {},
         true},
        {"fstrCWTaxGroup",
         "select fstr1, fstrRevenueName, fdblRevenueRate, fstrRevenueID from RevenueCode "
         "where fstrRevenueType = '进项税' order by fstrRevenueID",
         {},
         {"fstrCWTaxGroup", "", "fstrCWsl"},
         {},
         false,
         {},
         false,
         false,
         false,
         120},
    };
    return kind == PartnerKind::Customer ? customer : supplier;
}

QString CategoriesSql(const PartnerConfig &c)
{
    // %1 is used twice, so the sort column is also the first column read.
    return QStringLiteral("select %1, %2, %3 from %4 order by %1").arg(c.sortId, c.sortName, c.sortDh, c.sortTable);
}

QString ChildRowsSql(const QString &table, const QString &ownerField)
{
    return QStringLiteral("select * from %1 where %2 = :id order by fintOrder").arg(table, ownerField);
}

QString VipSortsSql()
{
    return QStringLiteral("select fstrVip from vipsort order by fintID");
}

QString SupplierNamesLikeSql()
{
    // The doubled backslash reaches SQL as a single one. The caller adds the wildcards and escapes
    // typed ones: to find a literal 50% it binds %50\%%.
    return QStringLiteral("select distinct fstrSupplyName from Supply where fstrSupplyName like :p escape '\\' "
                          "order by fstrSupplyName");
}

QString PartnersSql(const PartnerConfig &c, const QString &where)
{
    // The constant 1 = 1 lets where be empty or start with " and", including the leading blank.
    // All three values are filled in by one arg call, so a percent sign inside where is not taken
    // for a placeholder.
    return QStringLiteral("select * from %1 where 1 = 1%2 order by %3").arg(c.table, where, c.codeField);
}

QString AllPartnersSql(PartnerKind kind)
{
    // No order is requested, so callers must not rely on the sequence of the rows.
    return kind == PartnerKind::Customer ? QStringLiteral("select * from Customer") : QStringLiteral("select * from Supply");
}

QString CategoryTreeSql(const QString &sortTable, const QString &idField)
{
    return QStringLiteral("select * from %1 order by %2").arg(sortTable, idField);
}

} // namespace partners
